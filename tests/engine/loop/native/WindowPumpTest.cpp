// The real window's events in the real-time frame loop, on a private Xvfb:
// the screen follows the window, the player's events reach the UI, window
// and system notices reach focus, pause and quit.

#include "engine/application/Application.h"
#include "engine/application/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/RealtimeDriver.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindowPump.h"
#include "engine/render/Window.h"
#include "engine/render/WindowAttachment.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationScene.h"
#include "tests/support/native/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
namespace {

using Scene = testing::PresentationScene;

// Builds a real window on a private display and drives the engine through the pump. Tests either
// change the window or queue SDL events, then call Tick to have them handled.
class WindowPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fatal, since no window can be opened without the display. TearDown still runs after such
        // a failure, and its resets do nothing on empty members.
        ASSERT_TRUE(display.ready()) << display.error();
        // Must come before the window is made, because SDL reads the hint when it starts its video
        // system.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        window.emplace(Window::Options{"Vornak", 320, 180, false, true, false});
        shown.emplace(*window, h.engine().render());
        h.engine().render().SetSortingLayers(SortingLayers(Scene::Layers()));
        // The pump is given the window and the driver is given the pump, so they are built in this
        // order.
        pump = std::make_unique<SdlWindowPump>(*window, h.engine().application(), &h.engine().input());
        driver = std::make_unique<RealtimeDriver>(h.engine(), *pump);
        h.Launch();
        // At this rate a frame is due about every millisecond, so loops of many ticks stay short.
        Application::SetTargetFrameRate(1000);
        // What the display says of a new window (shown, exposed, focus) comes first.
        Settle();
    }

    void TearDown() override {
        // Taken down in reverse order of building, so nothing outlives an object it was given a
        // reference to.
        driver.reset();
        pump.reset();
        shown.reset();
        window.reset();
    }

    // Passes until the display has nothing more to say.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            // Moves what the display has sent into SDL's queue, ready for the tick that follows.
            SDL_PumpEvents();
            driver->Tick();
        }
    }

    // Passes until `done` holds (at most a few seconds of them).
    bool TickUntil(const std::function<bool()>& done) {
        // At most 500 passes with 5 ms pauses, about 2.5 seconds plus the ticks themselves. The
        // pause is skipped once the condition holds.
        for (int i = 0; i < 500 && !done(); ++i) {
            driver->Tick();
            if (!done()) SDL_Delay(5);
        }
        return done();
    }

    // Only queues the event; it takes effect at the next Tick. It carries the real window's ID, as
    // an event from the display would.
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(&window->sdl());
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }

    // Declared first and so destroyed last, after the engine and the window that use it.
    testing::XvfbDisplay display;
    testing::HeadlessEngine h;
    std::optional<Window> window;
    std::optional<WindowAttachment> shown;
    std::unique_ptr<SdlWindowPump> pump;
    std::unique_ptr<RealtimeDriver> driver;
};

TEST_F(WindowPumpTest, TheScreenFollowsTheWindowsSizeAndShape) {
    // These are the width and height passed to the window in SetUp.
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 180);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_GT(Screen::dpi(), 0.0f);

    window->Resize(200, 300);
    // The display answers a resize in its own time, so the test ticks until the new width arrives
    // instead of expecting it at once.
    ASSERT_TRUE(TickUntil([] { return Screen::width() == 200; })) << "width " << Screen::width();
    EXPECT_EQ(Screen::height(), 300);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // The render device and the UI must have the new size by the time Screen reports it; no
    // further ticks are allowed for them.
    EXPECT_EQ(h.engine().render().device()->width(), 200);
    EXPECT_EQ(h.engine().ui().screenSize(), Vector2(200, 300));

    // The window is the display: asking for landscape is recorded, and turns nothing.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(h.engine().application().screen().requestedOrientation(), ScreenOrientation::LandscapeLeft);

    window->Resize(400, 250);
    ASSERT_TRUE(TickUntil([] { return Screen::width() == 400; })) << "width " << Screen::width();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(WindowPumpTest, ThePlayersEventsReachTheFrameAfterThePump) {
    Scene scene;
    scene.Build();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    int clicks = 0;
    scene.button->onClick().Add([&clicks] { ++clicks; });
    bool escapeSeen = false;
    // Sampled in every frame, and |= keeps a sighting even if a later frame no longer reports the
    // key.
    h.engine().loop().slot(FrameSlot::Early).Add([&escapeSeen] { escapeSeen |= Input::GetKeyDown(KeyCode::Escape); });
    Settle();

    // SDL's y runs down; the button sits 10 px from the right and bottom.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(&window->sdl());
        e.button.button = SDL_BUTTON_LEFT;
        // In the 320 by 180 window this is 50 px from the right edge and, with y at 155, 25 px
        // above the bottom, which falls on the button.
        e.button.x = 270;
        e.button.y = 180 - 25;
        SDL_PushEvent(&e);
        // One tick for each event, so press and release are handled in separate frames.
        ASSERT_TRUE(driver->Tick());
    }
    EXPECT_EQ(clicks, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    ASSERT_TRUE(driver->Tick());
    EXPECT_TRUE(escapeSeen);
}

TEST_F(WindowPumpTest, FocusAndMinimisingPauseAndResume) {
    struct Step {
        const char* what;
        bool runInBackground;
        std::optional<SDL_WindowEventID> windowEvent;
        std::optional<Uint32> appEvent;
        bool paused;
        bool focused;
    };
    // Steps build on one another, since focus and pause carry over. Minimising pauses even when
    // running in the background is allowed, and restoring resumes without giving focus back. The
    // two system events change the pause but leave focus as it was.
    const Step steps[] = {
        {"focus gained", false, SDL_WINDOWEVENT_FOCUS_GAINED, {}, false, true},
        {"focus lost", false, SDL_WINDOWEVENT_FOCUS_LOST, {}, true, false},
        {"focus back", false, SDL_WINDOWEVENT_FOCUS_GAINED, {}, false, true},
        {"focus lost, running in the background", true, SDL_WINDOWEVENT_FOCUS_LOST, {}, false, false},
        {"minimised, running in the background", true, SDL_WINDOWEVENT_MINIMIZED, {}, true, false},
        {"restored", true, SDL_WINDOWEVENT_RESTORED, {}, false, false},
        {"focus back again", true, SDL_WINDOWEVENT_FOCUS_GAINED, {}, false, true},
        {"the system sends the program to the background", false, {}, SDL_APP_DIDENTERBACKGROUND, true, true},
        {"and back to the foreground", false, {}, SDL_APP_DIDENTERFOREGROUND, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Set before the event is queued, so the choice is already in force when the tick handles
        // it.
        Application::SetRunInBackground(step.runInBackground);
        if (step.windowEvent) PushWindowEvent(*step.windowEvent);
        if (step.appEvent) {
            SDL_Event e{};
            e.type = *step.appEvent;
            SDL_PushEvent(&e);
        }
        // Tick returns whether a frame ran, which has to be the opposite of paused in every step.
        const bool ran = driver->Tick();
        EXPECT_EQ(h.engine().application().isPaused(), step.paused);
        EXPECT_EQ(Application::isFocused(), step.focused);
        EXPECT_EQ(ran, !step.paused) << "no frame runs while paused";
    }
}

// A quit from the system, or the window's close button.
class WindowQuitTest : public WindowPumpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WindowQuitTest, EndsTheLoop) {
    // True stands for the window's close button, false for a quit from the system.
    if (GetParam()) {
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    } else {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    // The event is queued beforehand, so the loop has to notice it by itself. The check below
    // shows that a quit was requested, not merely that Run returned.
    EXPECT_EQ(driver->Run(50), 0);
    EXPECT_TRUE(h.engine().application().quitRequested());
}

// Bool() yields false and true, so the test runs once for each way of quitting.
INSTANTIATE_TEST_SUITE_P(QuitOrClose, WindowQuitTest, ::testing::Bool());

}  // namespace
}  // namespace engine
