#pragma once
// One finger (or the mouse, which is finger 0) on the screen this frame.
// Positions are screen pixels with the origin at the bottom-left.

#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

enum class TouchPhase : std::uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;  // where it began
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
