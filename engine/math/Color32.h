#pragma once

#include <cstdint>

#include "base/FieldTable.h"
#include "engine/math/Color.h"

namespace engine {

// The engine's colour of four bytes. Converts to and from Color implicitly:
// a channel c becomes round(clamp01(c) * 255) with halves to even, and a byte
// b becomes b / 255.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);  // NOLINT: implicit as in the engine
    constexpr operator Color() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }

    constexpr bool operator==(const Color32&) const = default;
};

// The serialised form: the four channels as numbers 0 to 255.
VORNAK_FIELDS(Color32, r, g, b, a)

}  // namespace engine
