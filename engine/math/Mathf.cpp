/*
 * Implements the scalar maths: extremes of a list, functions computed in double and rounded to
 * float, angle and easing helpers, powers of two and gradient noise. Repeat underlies the cyclic
 * functions: PingPong, DeltaAngle and LerpAngle fold their input with it, and the angle forms of
 * MoveTowards and SmoothDamp go through DeltaAngle. The conversions to int share one range check.
 * No state is kept between calls; the damping functions carry theirs in the velocity the caller
 * passes in.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "base/Exceptions.h"

namespace engine {

namespace {

// The hardware's double to int conversion: anything outside the int range,
// NaN included, becomes the smallest int (never undefined behaviour).
int ToInt32(double d) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // The upper bound is exclusive, as 2147483648 is one more than an int holds.
    if (!(d >= -2147483648.0 && d < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

template <typename T>
T MinOf(std::span<const T> values) {
    // An empty list answers 0.
    if (values.empty()) return T{};
    T m = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        // A NaN never compares smaller, so a later one is skipped, while one in first place stays
        // the result.
        if (values[i] < m) m = values[i];
    }
    return m;
}

template <typename T>
T MaxOf(std::span<const T> values) {
    if (values.empty()) return T{};
    T m = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] > m) m = values[i];
    }
    return m;
}

// A fixed permutation of 0..255, repeated once so that lookups need no wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    // Swaps each place with one at or below it, so the table stays a permutation. The fixed
    // starting state makes the noise the same in every run.
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    // The largest index PerlinNoise forms is 255 + 255 + 1 = 511, the last entry here.
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

// Runs from 0 to 1 with first and second derivatives of 0 at both ends, so neighbouring noise
// cells join without a visible crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Gradient(int hash, float x, float y) {
    // The low three bits of the hash pick one of eight directions, four diagonal and four along
    // the axes.
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// The lattice cell of a coordinate (mod 256) and the offset within it.
void Cell(float v, int& cell, float& offset) {
    const double floor = std::floor(static_cast<double>(v));
    // The fmod keeps the value within int before the cast, and the mask brings negatives round:
    // -0.25 has floor -1, cell 255 and offset 0.75.
    cell = static_cast<int>(std::fmod(floor, 256.0)) & 255;
    offset = static_cast<float>(static_cast<double>(v) - floor);
}

}  // namespace

int Mathf::Abs(int value) {
    // The smallest int has no positive counterpart, so negating it would overflow.
    if (value == std::numeric_limits<int>::min()) {
        throw base::OverflowException("Negating the minimum value of a twos complement number is invalid.");
    }
    return value < 0 ? -value : value;
}

float Mathf::Min(std::span<const float> values) { return MinOf(values); }
// The element type is spelled out because a list converts to a span but the template cannot deduce
// it from one.
float Mathf::Min(std::initializer_list<float> values) { return MinOf<float>(values); }
int Mathf::Min(std::span<const int> values) { return MinOf(values); }
int Mathf::Min(std::initializer_list<int> values) { return MinOf<int>(values); }
float Mathf::Max(std::span<const float> values) { return MaxOf(values); }
float Mathf::Max(std::initializer_list<float> values) { return MaxOf<float>(values); }
int Mathf::Max(std::span<const int> values) { return MaxOf(values); }
int Mathf::Max(std::initializer_list<int> values) { return MaxOf<int>(values); }

float Mathf::Sqrt(float f) { return static_cast<float>(std::sqrt(static_cast<double>(f))); }
float Mathf::Pow(float f, float p) {
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }

float Mathf::Log(float f, float p) {
    // The runtime's special cases for an arbitrary base.
    const double a = f;
    const double newBase = p;
    if (std::isnan(a)) return f;
    if (std::isnan(newBase)) return p;
    // The logarithm of 1 is 0 and would be the divisor.
    if (newBase == 1.0) return std::numeric_limits<float>::quiet_NaN();
    // A value of 1 is let through: its logarithm 0 over an infinite one gives 0.
    if (a != 1.0 && (newBase == 0.0 || newBase == std::numeric_limits<double>::infinity())) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(std::log(a) / std::log(newBase));
}

float Mathf::Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf::Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
float Mathf::Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Mathf::Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
float Mathf::Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
// nearbyint in the default rounding mode rounds halves to even.
float Mathf::Round(float f) { return static_cast<float>(std::nearbyint(static_cast<double>(f))); }
int Mathf::FloorToInt(float f) { return ToInt32(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return ToInt32(std::ceil(static_cast<double>(f))); }
int Mathf::RoundToInt(float f) { return ToInt32(std::nearbyint(static_cast<double>(f))); }

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    // Takes the shorter way round: from 350 to 10 the delta is 20, so t 0.5 gives 360. The result
    // is not folded back below 360.
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
    // Equal ends leave no range to divide by, and the answer is 0.
    if (a != b) return Clamp01((value - a) / (b - a));
    return 0.0f;
}

// Flooring makes negatives wrap upward: -1 with length 3 gives -1 + 3 = 2. The clamp catches
// rounding that would slip just outside the range.
float Mathf::Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    // One period is there and back, twice the length: 5 with length 3 stays 5, then 3 - 2 = 1.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 the fold gives 340, which becomes -20; the result lies above -180 and up to
    // 180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Within reach the target itself is returned, so a step cannot overshoot. A negative maxDelta
    // moves away from the target.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float deltaAngle = DeltaAngle(current, target);
    if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
    // Aims at the equivalent of the target nearest to current: from 350 to 10 by 5 it heads for
    // 370 and gives 355.
    return MoveTowards(current, current + deltaAngle, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases in and out: t 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The lower limit keeps the division below from meeting 0.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e to the power -x, which stays between 0 and 1 for steps of 0
    // and above.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;

    // Limit the distance covered to what maxSpeed allows within smoothTime.
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Past the speed limit the spring pulls towards this nearer point; originalTo keeps the real
    // target for the check at the end.
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Never pass the target. Arriving stops the spring; the velocity is set
    // to 0 outright, which is (output - originalTo) / deltaTime for any
    // positive step and no NaN for a zero step.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // The target is moved to within half a turn of current, so the spring takes the shorter way.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int value) {
    auto v = static_cast<std::uint32_t>(value);
    // Subtracting first lets a power of two map to itself. The shifts then fill every bit below
    // the highest: 5 becomes 4, then 7, and the final add gives 8. A value of 0 wraps to all ones
    // and comes back to 0.
    v -= 1u;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    const std::int64_t next = NextPowerOfTwo(value);
    const std::int64_t previous = next >> 1;
    const std::int64_t v = value;
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4. The 64-bit values
    // keep the subtractions from overflowing.
    return static_cast<int>(v - previous < next - v ? previous : next);
}

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    int xi = 0;
    int yi = 0;
    float xf = 0.0f;
    float yf = 0.0f;
    Cell(x, xi, xf);
    Cell(y, yi, yf);
    const auto& p = kPermutation;
    // Hashes the four corners of the cell. Neighbouring cells get the same hash for a shared
    // corner, which keeps the noise continuous across their edge.
    const int aa = p[p[xi] + yi];
    const int ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi];
    const int bb = p[p[xi + 1] + yi + 1];
    const float u = Fade(xf);
    const float v = Fade(yf);
    const float bottom = LerpUnclamped(Gradient(aa, xf, yf), Gradient(ba, xf - 1.0f, yf), u);
    const float top = LerpUnclamped(Gradient(ab, xf, yf - 1.0f), Gradient(bb, xf - 1.0f, yf - 1.0f), u);
    // Shifts the signed blend to centre on 0.5. At whole coordinates both offsets are 0, so the
    // result there is exactly 0.5.
    return Clamp01(0.5f + 0.5f * LerpUnclamped(bottom, top, v));
}

}  // namespace engine
