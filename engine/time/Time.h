#pragma once
// The engine's static clock facade: frame and game time, the fixed step,
// and the system time, all from the one clock service of the running engine.
// Times since start are floats (as the engine gives them), with double forms.

#include "base/DateTime.h"
#include "base/TimeSpan.h"

#include <cstdint>

namespace engine {

class Time {
public:
    // The frame's scaled time in seconds; the fixed step inside a fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float smoothUnscaledDeltaTime();
    // Scaled seconds since start (the fixed clock inside a fixed step).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedTime();
    // Real seconds since the engine started (not tied to frames).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Frames begun since start (1 in the first frame).
    static int frameCount();
    static bool inFixedTimeStep();

    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // The date-time now (also what base::DateTime::UtcNow and Now read while
    // an engine runs); local time in the machine's time zone.
    static base::DateTime utcNow();
    static base::DateTime now();
    // Local time minus UTC, now.
    static base::TimeSpan localUtcOffset();
    // Milliseconds since the system started, signed 32-bit, wrapping.
    static std::int32_t tickCount();
    // A monotonic high-resolution count, stopwatchFrequency per second.
    static std::int64_t stopwatchTimestamp();
    static constexpr std::int64_t stopwatchFrequency = 1'000'000'000;
};

}  // namespace engine
