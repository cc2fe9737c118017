// The game's screens in a real window on a private Xvfb: two screens
// switched through the switch table, the portrait and landscape copies
// following a resize of the window, and the dynamic joystick dragged with
// the mouse (the desktop build reads the mouse as touch 0). Screenshots
// before and after the resize and the drag go to build/<preset>/screenshots/.
// Frames are stepped by hand; only the window's resize waits for the display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/application/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindowPump.h"
#include "engine/render/Window.h"
#include "engine/render/WindowAttachment.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/events/EventAggregator.h"
#include "tests/support/GuiDemoScreens.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/XvfbDisplay.h"

namespace {

using engine::Color32;
using engine::testing::GuiDemoScreens;
using Vornak::Events::Aggregators::EventAggregator;
using GUIState = DravEngine::GUI::GUISwitcher::GUIState;

class GuiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ready()) << display.error();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        window.emplace(engine::Window::Options{"Vornak", 640, 360, false, true, false});
        shown.emplace(*window, h.engine().render());
        pump = std::make_unique<engine::SdlWindowPump>(*window, h.engine().application(), &h.engine().input());
        GuiDemoScreens::WriteAssets(h);
        h.Launch();
        engine::GameObject::Create("bus").AddComponent<EventAggregator>();
        engine::Canvas& canvas =
            engine::GameObject::Create<engine::RectTransform>("Canvas").AddComponent<engine::Canvas>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        screens.emplace(canvas);
        Frames(3);
    }
    void TearDown() override {
        screens.reset();
        pump.reset();
        shown.reset();
        window.reset();
    }

    // Each frame takes the window's events first.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            SDL_PumpEvents();
            pump->Pump();
            h.Step();
        }
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(&window->sdl());
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = static_cast<int>(window->size().y) - y;  // SDL's y runs down
        } else {
            e.button.windowID = SDL_GetWindowID(&window->sdl());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = static_cast<int>(window->size().y) - y;
        }
        SDL_PushEvent(&e);
        Frames(1);
    }
    Color32 Shoot(const char* file, int x, int y) { return GuiDemoScreens::Shoot(h.engine().render(), file, x, y); }
    void Change(GUIState to) {
        GuiDemoScreens::Change(to);
        Frames(GuiDemoScreens::kSwitchFrames);
    }

    engine::testing::XvfbDisplay display;
    engine::testing::HeadlessEngine h;
    std::optional<engine::Window> window;
    std::optional<engine::WindowAttachment> shown;
    std::unique_ptr<engine::SdlWindowPump> pump;
    std::optional<GuiDemoScreens> screens;
};

TEST_F(GuiWindowTest, ScreensSwitchFollowTheWindowsShapeAndTheJoystickFollowsTheMouse) {
    Change(GUIState::mainMenu);
    EXPECT_EQ(Shoot("gui-window-menu.png", 320, 180), GuiDemoScreens::kMenuLandscape);
    Change(GUIState::game);
    EXPECT_EQ(Shoot("gui-window-game-landscape.png", 320, 180), GuiDemoScreens::kGameLandscape);

    window->Resize(360, 640);
    for (int i = 0; i < 400 && engine::Screen::width() != 360; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    ASSERT_EQ(engine::Screen::width(), 360);
    Frames(2);
    EXPECT_EQ(Shoot("gui-window-game-portrait.png", 180, 320), GuiDemoScreens::kGamePortrait);

    // A drag: the joystick appears under the press and its knob follows the mouse.
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 300);
    Mouse(SDL_MOUSEMOTION, 200, 300);
    EXPECT_EQ(screens->joystick->GetInputDirection(), engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(Shoot("gui-window-joystick-drag.png", 175, 300), GuiDemoScreens::kKnob);
    Mouse(SDL_MOUSEBUTTONUP, 200, 300);
    EXPECT_EQ(screens->joystick->GetInputDirection(), engine::Vector2::zero);
    EXPECT_EQ(Shoot("gui-window-joystick-released.png", 175, 300), GuiDemoScreens::kGamePortrait);
}

}  // namespace
