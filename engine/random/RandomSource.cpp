#include "engine/random/RandomSource.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void RandomSource::InitState(std::uint32_t seed) {
    // The state words follow from the seed as in the usual 1812433253 recurrence;
    // never all zero (xorshift would stay at zero).
    state_.s0 = seed;
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

std::uint32_t RandomSource::Next() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomSource::value() {
    // 23 bits over 0 .. 2^23 - 1, so that both ends are reached.
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomSource::Range(float min, float max) { return min + (max - min) * value(); }

int RandomSource::Range(int min, int max) {
    if (min == max) return min;
    const auto span = static_cast<std::uint32_t>(min < max ? static_cast<std::int64_t>(max) - min
                                                           : static_cast<std::int64_t>(min) - max);
    const auto offset = static_cast<std::int64_t>(Next() % span);
    return static_cast<int>(min < max ? min + offset : min - offset);
}

Vector2 RandomSource::insideUnitCircle() {
    const float radius = std::sqrt(value());
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
