/*
 * Defines the float colour, its named constants and its arithmetic, mostly constexpr so that
 * colours can be built at compile time. The operators work channel by channel, alpha included, and
 * clamp nothing, so results may leave 0..1. Equality goes through the conversion to Vector4 and
 * follows that type's rule. The conversions to and from HSV and the clamped blend are only
 * declared here.
 */
#pragma once

#include "base/FieldTable.h"
#include "engine/math/Vector4.h"

namespace engine {

// The engine's RGBA colour of floats (normally 0..1). Converts to and from
// Vector4 implicitly and compares as one.
struct Color {
    // The defaults make a colour without arguments transparent black, the same channels as clear.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Three channels mean an opaque colour, unlike the default constructor, which leaves alpha at
    // 0.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}  // NOLINT: implicit
    constexpr operator Vector4() const { return {r, g, b, a}; }

    // Only declared here, because Color is still incomplete inside its own body and cannot yet be
    // a constexpr member; the values follow the struct.
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color white;
    static const Color black;
    static const Color yellow;  // the engine's (1, 235/255, 4/255, 1)
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    // Luminance by the 0.299 / 0.587 / 0.114 weights.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out of the comparison.
    float maxColorComponent() const;

    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
        // A t outside 0..1 runs past the end colours: from 0.2 to 0.6, t 0.25 gives 0.3 and t 2
        // gives 1.0.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    // Hue, saturation and value, each 0..1.
    static void RGBToHSV(const Color& rgbColor, float& H, float& S, float& V);
    // Opaque colour from hue, saturation and value; with hdr false the
    // channels are clamped to 0..1.
    static Color HSVToRGB(float H, float S, float V, bool hdr = true);
};

// Inline lets every source file that includes the header share one definition without a clash at
// link time.
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// Alpha is added as well, so the sum of two opaque colours has alpha 2.
constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Tints one colour by another: multiplying by white changes nothing, and by clear gives all zeros.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Scales alpha too; halving an opaque colour for a darker shade also leaves it with alpha 0.5.
constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
constexpr Color operator*(float d, const Color& x) { return x * d; }
// There is no check for 0: in floating point the channels then become infinite or NaN.
constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }

constexpr bool operator==(const Color& lhs, const Color& rhs) { return Vector4(lhs) == Vector4(rhs); }
// Defined as the negation of ==, so the two cannot disagree.
constexpr bool operator!=(const Color& lhs, const Color& rhs) { return !(lhs == rhs); }

VORNAK_FIELDS(Color, r, g, b, a)

}  // namespace engine
