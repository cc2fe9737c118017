#pragma once
// The engine's random numbers: xorshift128, seeded from the time at start
// or by InitState (tests seed it for repeatable draws). One per engine,
// main thread. Random is its facade.

#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine {

class RandomSource {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomSource(std::uint32_t seed) { InitState(seed); }

    void InitState(std::uint32_t seed);
    State state() const { return state_; }
    void SetState(const State& state) { state_ = state; }

    std::uint32_t Next();
    // 0 to 1, both included.
    float value();
    // min to max, both included (the order of the ends does not matter).
    float Range(float min, float max);
    // min included, max excluded; min when they are equal; with max < min,
    // above max up to min.
    int Range(int min, int max);
    // A point in the disc of radius 1, evenly spread.
    Vector2 insideUnitCircle();

private:
    State state_;
};

}  // namespace engine
