// Which orientations of the screen count as landscape.

#include <gtest/gtest.h>

#include "engine/application/Screen.h"
#include "game/frame/engine_helpers/ScreenOrientationHelper.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::ScreenOrientationHelper;

TEST(ScreenOrientationHelperTest, OnlyTheTwoLandscapeSidesAreLandscape) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    struct Case {
        engine::ScreenOrientation set;
        bool landscape;
    };
    // Each of the first four rows flips the answer of the row before, so an answer kept from an
    // earlier orientation would fail.
    const Case cases[] = {
        {engine::ScreenOrientation::LandscapeLeft, true},  {engine::ScreenOrientation::Portrait, false},
        {engine::ScreenOrientation::LandscapeRight, true}, {engine::ScreenOrientation::PortraitUpsideDown, false},
        {engine::ScreenOrientation::AutoRotation, false},  // the device stands upright
    };
    for (const Case& c : cases) {
        // No frame is stepped between setting and reading, so the new orientation has to count at
        // once.
        engine::Screen::SetOrientation(c.set);
        // The cast gives a failure message the number of the orientation.
        EXPECT_EQ(ScreenOrientationHelper::IsLandscape(), c.landscape) << static_cast<int>(c.set);
    }
}

}  // namespace
