/*
 * Forwards each call to the clock service of the current engine and keeps no state of its own. The
 * setters therefore go through the service's range checks and pass on its exceptions.
 */
#include "engine/time/Time.h"

#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

namespace engine {
namespace {

// Looked up on each call instead of being kept, so the answers follow whichever engine is current.
ClockService& Clock() { return Engine::Current().clock(); }

}  // namespace

float Time::deltaTime() { return Clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime(); }
float Time::smoothDeltaTime() { return Clock().smoothDeltaTime(); }
float Time::smoothUnscaledDeltaTime() { return Clock().smoothUnscaledDeltaTime(); }
// The service adds up time in double and it is narrowed only here. Past 131,072 s (about 36 hours)
// neighbouring floats lie 1/64 s apart, nearly a whole frame at 60 frames per second, so long runs
// need timeAsDouble.
float Time::time() { return static_cast<float>(Clock().time()); }
double Time::timeAsDouble() { return Clock().time(); }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime()); }
double Time::unscaledTimeAsDouble() { return Clock().unscaledTime(); }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime()); }
// Reads the source at each call, so two calls in one frame can differ, unlike the frame times.
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().realtimeSinceStartup()); }
double Time::realtimeSinceStartupAsDouble() { return Clock().realtimeSinceStartup(); }
int Time::frameCount() { return Clock().frameCount(); }
bool Time::inFixedTimeStep() { return Clock().inFixedTimeStep(); }
float Time::timeScale() { return Clock().timeScale(); }
// Shows in deltaTime from the next BeginFrame on; the current frame's value is already worked out.
void Time::SetTimeScale(float scale) { Clock().SetTimeScale(scale); }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime(); }
// Takes effect at once, even inside a fixed step, where deltaTime returns this value directly.
void Time::SetFixedDeltaTime(float seconds) { Clock().SetFixedDeltaTime(seconds); }
float Time::maximumDeltaTime() { return Clock().maximumDeltaTime(); }
void Time::SetMaximumDeltaTime(float seconds) { Clock().SetMaximumDeltaTime(seconds); }
base::DateTime Time::utcNow() { return Clock().UtcNow(); }
base::DateTime Time::now() { return Clock().Now(); }
base::TimeSpan Time::localUtcOffset() { return Clock().LocalUtcOffset(); }
std::int32_t Time::tickCount() { return Clock().TickCount(); }
std::int64_t Time::stopwatchTimestamp() { return Clock().StopwatchTimestamp(); }

}  // namespace engine
