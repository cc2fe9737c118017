/*
 * Colour arithmetic on copies, with channels cut to whole numbers rather than rounded.
 */
#include "core/overlay/Colors.h"

#include <algorithm>
#include <cstdint>

namespace Quellix::Ostrel {

namespace {

// Caps the top end only, so the factor must not be negative: 200 at factor 1.5 gives 255.
uint8_t Scaled(uint8_t channel, float factor) {
    return static_cast<uint8_t>(std::min(255.0f, static_cast<float>(channel) * factor));
}

}  // namespace

Colors::C Colors::Alpha(C c, float percent) {
    c.a = static_cast<uint8_t>(std::clamp(percent, 0.0f, 1.0f) * 255.0f);
    return c;
}

Colors::C Colors::AlphaWash(C c) {
    c.a = c.a < 40 ? 0 : static_cast<uint8_t>(c.a - 40);
    return c;
}

float Colors::Value(C c) { return static_cast<float>(std::max({c.r, c.g, c.b})) / 255.0f; }

Colors::C Colors::WithValue(C c, float newValue) {
    const float v = Value(c);
    // Black has no hue to scale up, so it stays black and the division by zero is avoided.
    return MultValue(c, v == 0.0f ? 0.0f : newValue / v);
}

Colors::C Colors::MultValue(C c, float factor) {
    return {Scaled(c.r, factor), Scaled(c.g, factor), Scaled(c.b, factor), c.a};
}

}  // namespace Quellix::Ostrel
