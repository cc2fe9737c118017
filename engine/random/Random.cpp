/*
 * Forwards each static call to the random source of the current engine, looked up anew every time,
 * so the sequence and its state belong to that engine.
 */
#include "engine/random/Random.h"

#include "engine/runtime/Engine.h"

namespace engine {
namespace {

RandomSource& Source() { return Engine::Current().random(); }

}  // namespace

// A negative seed wraps modulo 2^32: -1 becomes 4294967295.
void Random::InitState(int seed) { Source().InitState(static_cast<std::uint32_t>(seed)); }
RandomSource::State Random::state() { return Source().state(); }
void Random::SetState(const RandomSource::State& state) { Source().SetState(state); }
float Random::value() { return Source().value(); }
float Random::Range(float min, float max) { return Source().Range(min, max); }
int Random::Range(int min, int max) { return Source().Range(min, max); }
Vector2 Random::insideUnitCircle() { return Source().insideUnitCircle(); }

}  // namespace engine
