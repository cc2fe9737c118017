#pragma once
// The one clock of the engine: frame time (scaled by the time scale, and
// unscaled), the fixed step, time since start, frame count, and the system
// time read through the clock source (UTC and local now, the millisecond
// tick count, a stopwatch). The frame time comes from whoever drives the
// frames; everything else from the source.
//
// A frame's scaled time is min(frame time, maximumDeltaTime) × timeScale.
// Fixed steps run while the fixed clock is behind the scaled clock; inside a
// fixed step deltaTime is the fixed step and time the fixed clock.
// The smoothed frame times follow each frame time by a fifth of the difference.

#include "base/DateTime.h"
#include "base/TimeSpan.h"
#include "engine/time/ClockSource.h"

#include <cstdint>
#include <memory>

namespace engine {

class ClockService {
public:
    static constexpr std::int64_t kStopwatchFrequency = 1'000'000'000;  // ticks per second

    explicit ClockService(std::unique_ptr<ClockSource> source);

    void BeginFrame(float unscaledDeltaTime);
    // Enters the next fixed step when one is due; false when the fixed clock has caught up.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float smoothUnscaledDeltaTime() const { return smoothUnscaledDeltaTime_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // The scaled time of the frame (not the fixed clock, even in a fixed step).
    double frameTime() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const;
    int frameCount() const { return frameCount_; }
    std::int64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedTimeStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    // 0 to 100; throws base::ArgumentOutOfRangeException outside.
    void SetTimeScale(float scale);
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Above 0; throws base::ArgumentOutOfRangeException otherwise.
    void SetFixedDeltaTime(float seconds);
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);

    base::DateTime UtcNow() const;
    // In the machine's time zone.
    base::DateTime Now() const;
    // Local time minus UTC, now.
    base::TimeSpan LocalUtcOffset() const;
    // Milliseconds since the system started, as a signed 32-bit count that wraps.
    std::int32_t TickCount() const;
    // Monotonic, kStopwatchFrequency ticks per second.
    std::int64_t StopwatchTimestamp() const { return source_->MonotonicNanoseconds(); }

    ClockSource& source() const { return *source_; }

private:
    std::unique_ptr<ClockSource> source_;
    std::int64_t startNanoseconds_;
    int frameCount_ = 0;
    std::int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float smoothDeltaTime_ = 0.0f;
    float smoothUnscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
