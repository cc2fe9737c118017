/*
 * Four-float counterpart of Vector3, with the same split: simple arithmetic is constexpr in the
 * header, while lengths, normalizing and the clamped Lerp are only declared. Arguments go by const
 * reference here, and results are new values, so a = a + b is well defined. Only Normalize changes
 * a vector in place.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The engine's 4D vector of floats; converts to and from Vector2 and Vector3
// implicitly (missing components 0, extra ones dropped). == is approximate.
struct Vector4 {
    static constexpr float kEpsilon = 0.00001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
    // w becomes 0, not 1; code that needs another w must use the four-float constructor.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: implicit as in the engine
    // Vector2 has conversions of its own in both directions because the language chains no two
    // user-defined conversions implicitly, so going by way of Vector3 would need a cast.
    constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}          // NOLINT: implicit as in the engine
    constexpr operator Vector3() const { return {x, y, z}; }
    constexpr operator Vector2() const { return {x, y}; }

    static const Vector4 zero;
    static const Vector4 one;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const;
    Vector4 normalized() const;  // zero at or below kEpsilon
    void Normalize();
    constexpr bool Equals(const Vector4& other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped to 0..1
    // t is used as given: 0 returns a, 0.5 the midpoint, and 2 goes as far beyond b as b is from
    // a.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return a * d; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }

// Equal when the squared length of the difference is below kEpsilon².
constexpr bool operator==(const Vector4& lhs, const Vector4& rhs) {
    const float dx = lhs.x - rhs.x;
    const float dy = lhs.y - rhs.y;
    const float dz = lhs.z - rhs.z;
    const float dw = lhs.w - rhs.w;
    // w counts like the other components, so (1, 2, 3, 0) and (1, 2, 3, 1) differ. A NaN in either
    // operand makes them unequal, even to themselves.
    return dx * dx + dy * dy + dz * dz + dw * dw < Vector4::kEpsilon * Vector4::kEpsilon;
}
constexpr bool operator!=(const Vector4& lhs, const Vector4& rhs) { return !(lhs == rhs); }

}  // namespace engine
