/*
 * Empties SDL's event queue on each poll and appends the events that count as input, in the order
 * SDL gives them. Poll passes each event to Translate, which uses KeyOf for keys and WindowSize
 * for pointer positions and returns nothing for what it drops. The window size is read anew for
 * each event, so positions follow a resized window.
 */
#include "engine/input/SdlInputSource.h"

namespace engine {

// Tries the codes that carry over unchanged, then the named keys, then the function keys. None
// makes Translate drop the event.
KeyCode SdlInputSource::KeyOf(SDL_Keycode key) {
    // SDL's codes of printable keys are their characters, as ours are.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE ||
        key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_DELETE) {
        return static_cast<KeyCode>(key);
    }
    switch (key) {
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
        case SDLK_HOME:
        case SDLK_AC_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_MENU: return KeyCode::Menu;
        default: break;
    }
    // Maps by distance from F1: SDLK_F3 is 2 past SDLK_F1 and becomes KeyCode::F1 + 2. This needs
    // the function keys of KeyCode to stay in one unbroken run.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return KeyCode::None;
}

Vector2 SdlInputSource::WindowSize() const {
    // SDL numbers its windows from 1. If there is no such window the size stays 0 by 0, and finger
    // positions, which are scaled by it, all come out as 0.
    SDL_Window* window = window_ != nullptr ? window_ : SDL_GetWindowFromID(1);
    int w = 0;
    int h = 0;
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<InputEvent> SdlInputSource::Translate(const SDL_Event& event) const {
    using Kind = InputEvent::Kind;
    const Vector2 size = WindowSize();
    // SDL counts y from the top: in a window 720 high, y = 100 becomes 620.
    auto flip = [&size](float x, float y) { return Vector2(x, size.y - y); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches already arrive as fingers.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::Pointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, 0,
                                       flip(float(event.button.x), float(event.button.y)));
        case SDL_MOUSEMOTION:
            // SDL also makes mouse motion out of touches; letting it through would move pointer 0
            // along with the finger.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::Pointer(Kind::PointerMove, 0, flip(float(event.motion.x), float(event.motion.y)));
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Kind kind = event.type == SDL_FINGERDOWN ? Kind::PointerDown
                              : event.type == SDL_FINGERUP ? Kind::PointerUp
                                                           : Kind::PointerMove;
            // The remainder makes SDL's 64-bit id fit an int, and the 1 added keeps finger id 0
            // apart from the mouse: 0 becomes 1, 1234567 becomes 234568.
            const int id = static_cast<int>(event.tfinger.fingerId % 1000000) + 1;
            // SDL gives finger positions as fractions of the window, so x = 0.25 in a window 1280
            // wide is 320.
            return InputEvent::Pointer(kind, id, flip(event.tfinger.x * size.x, event.tfinger.y * size.y));
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyOf(event.key.keysym.sym);
            if (key == KeyCode::None) return std::nullopt;
            return InputEvent::Key(event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, key);
        }
        // The text is copied into the event's string, because the next SDL_PollEvent overwrites
        // the buffer it comes from.
        case SDL_TEXTINPUT: return InputEvent::Typed(event.text.text);
        case SDL_MOUSEWHEEL: return InputEvent::Wheel({event.wheel.preciseX, event.wheel.preciseY});
        case SDL_QUIT: return InputEvent{Kind::Quit, 0, {}, KeyCode::None, {}, {}};
        default: return std::nullopt;
    }
}

void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    // Without SDL's event subsystem there is no queue to read, so the poll adds nothing.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event event;
    // Events that Translate drops are taken off the queue as well, so code that polls SDL
    // afterwards does not see them.
    while (SDL_PollEvent(&event) != 0) {
        if (auto translated = Translate(event)) events.push_back(std::move(*translated));
    }
}

}  // namespace engine
