#pragma once

#include "base/FieldTable.h"

namespace engine {

// The engine's 2D vector of floats. == is approximate (see below); exact
// comparison is Equals.
struct Vector2 {
    // Normalising gives zero at or below this length.
    static constexpr float kEpsilon = 0.00001f;
    // Angle gives 0 when the product of the lengths is below this.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    // This vector with length 1, or zero when its length is at most kEpsilon.
    Vector2 normalized() const;
    void Normalize();
    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }
    constexpr void Scale(Vector2 scale) {
        x *= scale.x;
        y *= scale.y;
    }
    // Exact component equality.
    constexpr bool Equals(Vector2 other) const { return x == other.x && y == other.y; }

    static constexpr float Dot(Vector2 lhs, Vector2 rhs) { return lhs.x * rhs.x + lhs.y * rhs.y; }
    static constexpr float SqrMagnitude(Vector2 v) { return v.x * v.x + v.y * v.y; }
    static float Distance(Vector2 a, Vector2 b);
    // Unsigned angle in degrees, 0 to 180; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle with the sign of the cross product (counter-clockwise positive,
    // positive when the cross product is 0).
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);  // t clamped to 0..1
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 inDirection) { return {-inDirection.y, inDirection.x}; }
    static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 lhs, Vector2 rhs);
    static Vector2 Max(Vector2 lhs, Vector2 rhs);
    // Critically damped spring towards target; see Mathf::SmoothDamp. The
    // distance cap applies to the vector's length.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

// The serialised form: {"x": .., "y": ..}.
VORNAK_FIELDS(Vector2, x, y)

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
constexpr Vector2& operator/=(Vector2& a, float d) { return a = a / d; }

// Equal when the squared length of the difference is below kEpsilon².
constexpr bool operator==(Vector2 lhs, Vector2 rhs) {
    const float dx = lhs.x - rhs.x;
    const float dy = lhs.y - rhs.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
constexpr bool operator!=(Vector2 lhs, Vector2 rhs) { return !(lhs == rhs); }

}  // namespace engine
