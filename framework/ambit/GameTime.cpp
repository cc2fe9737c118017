/*
 * Forwards the engine's frame time to framework callers.
 */
#include "engine/time/Time.h"
#include "framework/ambit/Profiler.h"

namespace Quellix::Ambit {

float GameTime::DeltaTime() { return engine::Time::deltaTime(); }

}  // namespace Quellix::Ambit
