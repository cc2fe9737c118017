#pragma once
// The engine's float maths. Every function is a float wrapper over the double
// routine of the runtime (Sin(f) is (float)sin((double)f)), and the composite
// ones keep the engine's order of float operations: callers quantise these
// results, so a different but "equivalent" formula is a different result.

#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159274f;  // (float)Math.PI
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // The smallest positive (denormal) float, 2^-149.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;  // 57.29578

    static float Abs(float f) { return std::fabs(f); }
    // Throws base::OverflowException for the smallest int, as the runtime does.
    static int Abs(int value);

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // 0 for an empty list.
    static float Min(std::span<const float> values);
    static float Min(std::initializer_list<float> values);
    static int Min(std::span<const int> values);
    static int Min(std::initializer_list<int> values);
    static float Max(std::span<const float> values);
    static float Max(std::initializer_list<float> values);
    static int Max(std::span<const int> values);
    static int Max(std::initializer_list<int> values);

    // 1 for zero (and for -0), -1 below.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    static float Log(float f);
    static float Log(float f, float p);  // logarithm of f to base p
    static float Log10(float f);
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    static float Floor(float f);
    static float Ceil(float f);
    static float Round(float f);  // halves to even
    // Values outside the int range (and NaN) give the smallest int, the
    // hardware conversion's answer.
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);  // halves to even

    static constexpr float Clamp(float value, float min, float max) { return ClampOf(value, min, max); }
    static constexpr int Clamp(int value, int min, int max) { return ClampOf(value, min, max); }
    static constexpr float Clamp01(float value) {
        if (value < 0.0f) return 0.0f;
        if (value > 1.0f) return 1.0f;
        return value;
    }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Interpolates the shorter way round; t is clamped.
    static float LerpAngle(float a, float b, float t);
    // Where value lies between a and b, clamped to 0..1; 0 when a equals b.
    static float InverseLerp(float a, float b, float value);

    // t wrapped into 0..length.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // The shortest signed difference in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);

    // A critically damped spring towards target that arrives in about
    // smoothTime, never moves faster than maxSpeed and never passes the
    // target. currentVelocity carries the state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    // |a-b| < max(1e-6 * max(|a|,|b|), 8 * Epsilon). Inline and constexpr:
    // the quantiser of every record field asks it, and the fixed settings'
    // quantisers are built while compiling.
    static constexpr bool Approximately(float a, float b) {
        return Magnitude(b - a) < Max(0.000001f * Max(Magnitude(a), Magnitude(b)), Epsilon * 8.0f);
    }

    // True for 0, as the engine answers.
    static constexpr bool IsPowerOfTwo(int value) {
        const auto v = static_cast<unsigned>(value);
        return (v & (v - 1u)) == 0u;
    }
    // Values above 2^30 wrap to the smallest int, values of 0 or less give 0.
    static int NextPowerOfTwo(int value);
    static int ClosestPowerOfTwo(int value);

    // Two-dimensional gradient noise in 0..1, smooth and repeatable.
    static float PerlinNoise(float x, float y);

private:
    // |f| for comparisons: a zero keeps its sign (fabs would clear it), which
    // changes no comparison, and the compiler can evaluate it.
    static constexpr float Magnitude(float f) { return f < 0.0f ? -f : f; }
    // The lower bound is tested first, so min wins when min > max.
    template <typename T>
    static constexpr T ClampOf(T value, T min, T max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
};

}  // namespace engine
