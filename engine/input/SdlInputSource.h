#pragma once
// Input from SDL's event queue: the mouse's left button as finger 0 (the
// desktop build stands in for a phone), touch-screen fingers from 1 up,
// keys, typed text, the wheel, and the window's close request. Screen
// positions are flipped to the engine's bottom-left origin.

#include "engine/input/InputSource.h"

#include <SDL.h>

#include <optional>

namespace engine {

class SdlInputSource final : public InputSource {
public:
    // Positions are relative to this window (none: the first window).
    explicit SdlInputSource(SDL_Window* window = nullptr) : window_(window) {}

    void Poll(std::vector<InputEvent>& events) override;
    // One SDL event as ours; none for events that are not input.
    std::optional<InputEvent> Translate(const SDL_Event& event) const;

    static KeyCode KeyOf(SDL_Keycode key);

private:
    Vector2 WindowSize() const;

    SDL_Window* window_;
};

}  // namespace engine
