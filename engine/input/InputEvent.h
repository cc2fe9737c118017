#pragma once
// One thing the player did, as an input source reports it.

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <string>

namespace engine {

struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        Text,
        Scroll,
        Quit
    };

    Kind kind = Kind::PointerMove;
    // Fingers by id; the mouse is pointer 0.
    int pointerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string text;
    Vector2 scroll;

    static InputEvent Pointer(Kind kind, int id, Vector2 at) { return {kind, id, at, KeyCode::None, {}, {}}; }
    static InputEvent Key(Kind kind, KeyCode key) { return {kind, 0, {}, key, {}, {}}; }
    static InputEvent Typed(std::string text) { return {Kind::Text, 0, {}, KeyCode::None, std::move(text), {}}; }
    static InputEvent Wheel(Vector2 delta) { return {Kind::Scroll, 0, {}, KeyCode::None, {}, delta}; }
};

}  // namespace engine
