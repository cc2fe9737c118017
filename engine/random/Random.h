#pragma once
// The engine's static random facade over the running engine's RandomSource.
//
//   const int lane = engine::Random::Range(0, 3);          // 0, 1 or 2
//   const float spread = engine::Random::Range(-1.0f, 1.0f);
//   engine::Random::InitState(42);                          // repeatable (tests)

#include "engine/math/Vector2.h"
#include "engine/random/RandomSource.h"

namespace engine {

class Random {
public:
    static void InitState(int seed);
    static RandomSource::State state();
    static void SetState(const RandomSource::State& state);
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
};

}  // namespace engine
