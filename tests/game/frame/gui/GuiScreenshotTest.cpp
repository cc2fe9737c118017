// The game's screens drawn by the software renderer: a screen switched by
// its animation, the landscape copy after a resize, and the joystick's knob
// with the finger 150 pixels from the ring's centre. The pictures go to the
// build folder (build/<preset>/screenshots/).

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/GuiDemoScreens.h"
#include "tests/support/GuiScene.h"
#include "tests/support/PresentationFixtures.h"

namespace {

using engine::Color32;
using engine::testing::GuiDemoScreens;
using GUIState = DravEngine::GUI::GUISwitcher::GUIState;

class GuiScreenshotTest : public ::testing::Test {
protected:
    GuiScreenshotTest() : s(360, 640, {}, true) {
        GuiDemoScreens::WriteAssets(s.h);
        screens.emplace(*s.canvas);
    }
    void Change(GUIState to) {
        GuiDemoScreens::Change(to);
        s.h.Step(GuiDemoScreens::kSwitchFrames);
    }
    Color32 Shoot(const char* file, int x, int y) { return GuiDemoScreens::Shoot(*s.render(), file, x, y); }

    engine::testing::GuiScene s;
    std::optional<GuiDemoScreens> screens;
};

TEST_F(GuiScreenshotTest, TheAnimationSwitchesTheScreenAndAResizeShowsTheLandscapeCopy) {
    Change(GUIState::mainMenu);
    EXPECT_EQ(Shoot("gui-menu-portrait.png", 180, 320), GuiDemoScreens::kMenuPortrait);
    Change(GUIState::game);
    EXPECT_EQ(Shoot("gui-game-portrait.png", 180, 320), GuiDemoScreens::kGamePortrait);
    s.SetScreen(640, 360);
    s.h.Step(2);
    EXPECT_EQ(Shoot("gui-game-landscape.png", 320, 180), GuiDemoScreens::kGameLandscape);
}

TEST_F(GuiScreenshotTest, TheKnobTravelsAQuarterOfTheRingWithTheFingerBeyondIt) {
    s.SetScreen(640, 360);
    Change(GUIState::mainMenu);
    Change(GUIState::game);
    screens->joystick->joystickStaysInFixedPosition = true;
    s.Press({200, 180});
    s.Move({350, 180});
    EXPECT_EQ(screens->joystick->GetInputMagnitude(), 1.0f);
    // The knob's centre 50 pixels right of the ring's, the ring's edge at 100.
    EXPECT_EQ(Shoot("gui-joystick-150.png", 250, 180), GuiDemoScreens::kKnob);
    EXPECT_EQ(engine::testing::PixelAt(*s.render()->device()->ReadPixels(), 210, 180), GuiDemoScreens::kRing);
    EXPECT_EQ(engine::testing::PixelAt(*s.render()->device()->ReadPixels(), 320, 180), GuiDemoScreens::kGameLandscape);
}

}  // namespace
