// A screen bound to a desktop window: the window's shape is the orientation
// in effect, and orientation requests turn nothing.

#include "engine/application/ScreenState.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A table of steps drives one ScreenState, mixing window resizes with orientation requests and
// checking orientation and size after each. The screen starts in portrait shape and is carried
// from row to row, so a row's expected values build on those before it. The second test starts in
// landscape on the right side to show that a resize keeps the side already in effect.
TEST(ScreenFollowsDisplayTest, TheShapeDecidesAndRequestsAreOnlyRecorded) {
    ScreenState screen(1080, 1920);
    struct Step {
        const char* what;
        int width, height;  // 0: no new size, `request` instead
        ScreenOrientation request;
        ScreenOrientation expected;
        int expectedWidth, expectedHeight;
    };
    // Order matters: the request rows expect the 1280 x 720 left by the first row. The last row
    // gives LandscapeLeft although LandscapeRight was the latest side asked for, so a recorded
    // request does not choose the side later either.
    const Step steps[] = {
        {"a wide window", 1280, 720, {}, ScreenOrientation::LandscapeLeft, 1280, 720},
        {"asking for portrait turns nothing", 0, 0, ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft, 1280,
         720},
        {"nor does automatic rotation", 0, 0, ScreenOrientation::AutoRotation, ScreenOrientation::LandscapeLeft, 1280,
         720},
        {"asking for the other landscape side", 0, 0, ScreenOrientation::LandscapeRight,
         ScreenOrientation::LandscapeLeft, 1280, 720},
        {"a tall window", 400, 700, {}, ScreenOrientation::Portrait, 400, 700},
        {"a square one is not landscape", 500, 500, {}, ScreenOrientation::Portrait, 500, 500},
        {"wide again", 900, 500, {}, ScreenOrientation::LandscapeLeft, 900, 500},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.width > 0) {
            screen.FollowDisplay(step.width, step.height);
        } else {
            screen.SetOrientation(step.request);
            // The request can be read back even when the orientation in effect, checked below,
            // differs from it.
            EXPECT_EQ(screen.requestedOrientation(), step.request);
        }
        EXPECT_EQ(screen.orientation(), step.expected);
        EXPECT_EQ(screen.width(), step.expectedWidth);
        EXPECT_EQ(screen.height(), step.expectedHeight);
    }
    // A device turn is no window change either.
    screen.DeviceTurned(ScreenOrientation::Portrait);
    // The last row left a 900 x 500 window, which is still wide.
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(ScreenFollowsDisplayTest, ALandscapeScreenKeepsItsSide) {
    ScreenState screen(1920, 1080, ScreenOrientation::LandscapeRight);
    screen.FollowDisplay(1000, 600);
    // Starting from portrait, the test above gets LandscapeLeft for a wide window; here 1000 x 600
    // is also wide, but the screen was already on the right side.
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen.width(), 1000);
}

}  // namespace
}  // namespace engine
