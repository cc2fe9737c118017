// The frame's input state from scripted and SDL events.

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/SdlHandles.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// Drives the input system one frame at a time from a hand-written script and checks the state that
// game code would read. The fixture gives the headless engine's input system a scripted source. A
// test queues events with Add and closes a frame's batch with EndFrame, and BeginFrame then takes
// the next batch in order. Results are read from the system itself or through the static Input
// facade, which sees the same state. The SDL test skips the script: it fills in SDL events by hand
// and checks how they are translated.
class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() : input_(&h_.engine().input()) {
        auto script = std::make_unique<ScriptedInputSource>();
        script_ = script.get();
        input_->SetSource(std::move(script));
    }

    // Must stay declared before input_: members are initialised in declaration order, and input_
    // takes its pointer from this engine.
    testing::HeadlessEngine h_;
    // Not owned. The raw pointer is taken before the move into SetSource, which leaves the local
    // unique_ptr null.
    ScriptedInputSource* script_ = nullptr;
    InputSystem* input_;
};

TEST_F(InputSystemTest, TouchPhasesFrameByFrame) {
    struct Frame {
        std::vector<InputEvent> events;
        int touches;
        TouchPhase phase;  // of finger 0
        Vector2 position;
        // Movement since the previous frame, so {10, 10} to {15, 13} gives {5, 3} however many
        // moves came between.
        Vector2 delta;
    };
    const std::vector<Frame> frames{
        {{InputEvent::Pointer(Kind::PointerDown, 0, {10, 10})}, 1, TouchPhase::Began, {10, 10}, {0, 0}},
        {{}, 1, TouchPhase::Stationary, {10, 10}, {0, 0}},
        // Two moves in one frame add up.
        {{InputEvent::Pointer(Kind::PointerMove, 0, {14, 10}), InputEvent::Pointer(Kind::PointerMove, 0, {15, 13})},
         1,
         TouchPhase::Moved,
         {15, 13},
         {5, 3}},
        {{InputEvent::Pointer(Kind::PointerUp, 0, {16, 13})}, 1, TouchPhase::Ended, {16, 13}, {1, 0}},
        {{}, 0, TouchPhase::Began, {}, {}},
        // Down and move in one frame: still Began, at the new place.
        {{InputEvent::Pointer(Kind::PointerDown, 0, {1, 1}), InputEvent::Pointer(Kind::PointerMove, 0, {2, 2})},
         1,
         TouchPhase::Began,
         {2, 2},
         {1, 1}},
    };
    // The whole script is queued before the first BeginFrame. EndFrame on an empty batch still
    // makes a frame, which the Stationary row and the row without touches rely on.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (const InputEvent& e : frames[i].events) script_->Add(e);
        script_->EndFrame();
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        input_->BeginFrame();
        ASSERT_EQ(input_->touchCount(), frames[i].touches);
        // With no touch there is nothing to compare, so the phase and positions in that row are
        // placeholders.
        if (frames[i].touches == 0) continue;
        const Touch& t = input_->GetTouch(0);
        EXPECT_EQ(t.phase, frames[i].phase);
        EXPECT_EQ(t.position, frames[i].position);
        EXPECT_EQ(t.deltaPosition, frames[i].delta);
    }
    // The last row leaves one touch, so index 1 is the first one out of range.
    EXPECT_THROW(input_->GetTouch(1), base::ArgumentOutOfRangeException);
}

TEST_F(InputSystemTest, SeveralFingersKeepTheirIdsAndTheMouseIsFingerZero) {
    script_->Add(InputEvent::Pointer(Kind::PointerDown, 0, {5, 5}));
    script_->Add(InputEvent::Pointer(Kind::PointerDown, 3, {50, 50}));
    script_->EndFrame();
    // This batch is never closed with EndFrame, yet the second BeginFrame delivers it.
    script_->Add(InputEvent::Pointer(Kind::PointerCancel, 3, {50, 50}));
    input_->BeginFrame();
    EXPECT_EQ(Input::touchCount(), 2);
    // The index is a place in the list of current touches, not the finger's id: finger 3 sits at
    // index 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 5));
    // The press edge lasts one frame, while the held state goes on until finger 0 is lifted. The
    // cancelled finger stays listed for this frame so that its phase can be read, and is gone in
    // the next.
    input_->BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    input_->BeginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputSystemTest, KeysDownHeldAndUpAndTypedText) {
    script_->Add(InputEvent::Key(Kind::KeyDown, KeyCode::Escape));
    script_->Add(InputEvent::Typed("ab"));
    // Backspace adds a "\b" to the typed text in event order, hence "ab\b" below.
    script_->Add(InputEvent::Key(Kind::KeyDown, KeyCode::Backspace));
    script_->Add(InputEvent::Wheel({0, 1.5f}));
    script_->EndFrame();
    script_->Add(InputEvent::Key(Kind::KeyDown, KeyCode::Escape));  // a repeat while held
    script_->EndFrame();
    script_->Add(InputEvent::Key(Kind::KeyUp, KeyCode::Escape));
    script_->Add(InputEvent::Key(Kind::KeyDown, KeyCode::Home));
    script_->Add(InputEvent::Key(Kind::KeyUp, KeyCode::Home));
    input_->BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "ab\b");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1.5f));
    // The repeated KeyDown raises no new press edge, because the key is already held. Text and
    // scroll belong to a single frame and are empty again.
    input_->BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
    input_->BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Pressed and let go within one frame: both are seen.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Home));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Home));
}

TEST(InputFacadeTest, WithoutAnInputSourceNothingIsPressed) {
    testing::HeadlessEngine h;
    h.Launch();
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(SdlInputSourceTest, TranslatesWindowEventsToTheEngineConventions) {
    // The dummy driver needs no display. The hint has to be set before the video subsystem starts,
    // since the driver is picked then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The size matters below: y is flipped against the height of 100, and finger positions are
        // scaled by 200 by 100. The enclosing block ends the window's life before the subsystem
        // quits.
        SdlWindowPtr window(SDL_CreateWindow("input", 0, 0, 200, 100, SDL_WINDOW_HIDDEN));
        ASSERT_NE(window, nullptr) << SDL_GetError();
        const SdlInputSource source(window.get());
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 20;
        e.button.y = 30;
        auto down = source.Translate(e);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->kind, Kind::PointerDown);
        EXPECT_EQ(down->pointerId, 0);
        EXPECT_EQ(down->position, Vector2(20, 70));  // y from the bottom
        e.button.button = SDL_BUTTON_RIGHT;
        EXPECT_FALSE(source.Translate(e));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = SDL_TOUCH_MOUSEID;  // a touch SDL also reports as a mouse
        EXPECT_FALSE(source.Translate(e));

        SDL_Event f{};
        f.type = SDL_FINGERMOTION;
        // Touch ids are shifted up by one, 4 to 5, which keeps pointer 0 for the mouse.
        f.tfinger.fingerId = 4;
        // SDL gives finger positions as fractions of the window: 0.5 * 200 = 100 across, and 0.25
        // * 100 = 25 from the top, which is 75 from the bottom.
        f.tfinger.x = 0.5f;
        f.tfinger.y = 0.25f;
        auto moved = source.Translate(f);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->pointerId, 5);
        EXPECT_EQ(moved->position, Vector2(100, 75));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // Both Escape and the Android back key arrive as Escape. A key without a counterpart here,
    // such as Caps Lock, gives None.
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_HOME, KeyCode::Home},
        {SDLK_a, KeyCode::A},           {SDLK_RETURN, KeyCode::Return},  {SDLK_F3, KeyCode::F3},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, ours] : keys) EXPECT_EQ(SdlInputSource::KeyOf(sdl), ours) << sdl;
}

}  // namespace
}  // namespace engine
