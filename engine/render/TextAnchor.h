#pragma once
// Where a block of text sits relative to its point or rectangle, and how
// its lines line up. Values as in the engine.

#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

enum class TextAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2 };

// The anchor's point in a unit box, y up: (0, 1) for UpperLeft.
constexpr Vector2 AnchorPoint(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

constexpr TextAlignment AlignmentOf(TextAnchor anchor) {
    return static_cast<TextAlignment>(static_cast<int>(anchor) % 3);
}

}  // namespace engine
