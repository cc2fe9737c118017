/*
 * Plain value arithmetic on three floats, most of it constexpr so that vectors can be computed at
 * compile time. The functions declared without a body are the exceptions. Vectors are passed by
 * value and the operators return new ones; only Normalize, Set, the member Scale and the compound
 * assignments change a vector in place. Nothing here checks for zero divisors, NaN or overflow, so
 * such values flow through to the result.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// The engine's 3D vector of floats; converts to and from Vector2 implicitly
// (z dropped, or 0). == is approximate; exact comparison is Equals.
struct Vector3 {
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Together with the conversion below, this lets a Vector3 pass through Vector2 code and back
    // without a cast, but (1, 2, 3) returns as (1, 2, 0).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT: implicit as in the engine
    constexpr operator Vector2() const { return {x, y}; }

    // Only declared here: the class is still incomplete inside its own body, so constexpr members
    // of its own type must be defined after it.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    Vector3 normalized() const;  // zero at or below kEpsilon
    void Normalize();
    constexpr void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    constexpr void Scale(Vector3 scale) {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }
    constexpr bool Equals(Vector3 other) const { return x == other.x && y == other.y && z == other.z; }

    static constexpr float Dot(Vector3 lhs, Vector3 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y + lhs.z * rhs.z; }
    // The order of the arguments decides the sign: Cross(right, up) is (0, 0, 1), which is
    // forward, and Cross(up, right) is back. Parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 lhs, Vector3 rhs) {
        return {lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x};
    }
    static constexpr float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
    static float Distance(Vector3 a, Vector3 b);
    static float Angle(Vector3 from, Vector3 to);  // degrees, 0 to 180
    // Angle signed by the side of axis on which from x to lies.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to 0..1
    // A t outside 0..1 extrapolates: from 2 to 4 with t = 1.5 gives 5.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    // The normal must have length 1. Reflecting (1, -1, 0) off up gives Dot -1, factor 2 and so
    // (1, 1, 0); with (0, 2, 0) as normal the factor is 4 and the result (1, 7, 0).
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
                factor * inNormal.z + inDirection.z};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 lhs, Vector3 rhs);
    static Vector3 Max(Vector3 lhs, Vector3 rhs);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
constexpr Vector3& operator/=(Vector3& a, float d) { return a = a / d; }

// Equal when the squared length of the difference is below kEpsilon².
constexpr bool operator==(Vector3 lhs, Vector3 rhs) {
    const float dx = lhs.x - rhs.x;
    const float dy = lhs.y - rhs.y;
    const float dz = lhs.z - rhs.z;
    // Comparing squares avoids a root. A difference of 0.000005 on one axis gives 2.5e-11, below
    // 1e-10, so equal; 0.00002 gives 4e-10, so not. The relation is not transitive, and a NaN or
    // infinite component makes the result false.
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
constexpr bool operator!=(Vector3 lhs, Vector3 rhs) { return !(lhs == rhs); }

}  // namespace engine
