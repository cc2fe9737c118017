/*
 * Turns the driver's frame times into scaled, unscaled, smoothed and fixed-step clocks, and
 * readings of the clock source into system times. BeginFrame opens a frame and moves the scaled
 * clock on; NextFixedStep is then to be called until it returns false, each true result moving the
 * fixed clock one step after the scaled one. BeginFrame and a false result both leave the
 * fixed-step state.
 */
#include "engine/time/ClockService.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kSmoothing = 0.2f;

}  // namespace

ClockService::ClockService(std::unique_ptr<ClockSource> source)
    : source_(std::move(source)), startNanoseconds_(source_->MonotonicNanoseconds()) {}

void ClockService::BeginFrame(float unscaledDeltaTime) {
    ++frameCount_;
    inFixedStep_ = false;
    // NaN, infinite and negative frame times count as 0, as one of them would spoil the running
    // sums for good.
    unscaledDeltaTime_ = std::isfinite(unscaledDeltaTime) ? std::max(unscaledDeltaTime, 0.0f) : 0.0f;
    // With the default settings a frame of 0.5 s adds a third of a second to the scaled time but
    // the full 0.5 s to the unscaled time.
    deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
    // The first frame seeds the smoothed values; from 0, a steady 0.02 s would at first show as
    // 0.004 s.
    if (frameCount_ == 1) {
        smoothDeltaTime_ = deltaTime_;
        smoothUnscaledDeltaTime_ = unscaledDeltaTime_;
    } else {
        smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * kSmoothing;
        smoothUnscaledDeltaTime_ += (unscaledDeltaTime_ - smoothUnscaledDeltaTime_) * kSmoothing;
    }
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
}

bool ClockService::NextFixedStep() {
    // With a step of 0.02 and a scaled time of 0.05, two steps run, up to 0.04; the remaining 0.01
    // counts towards a step in a later frame.
    if (fixedTime_ + fixedDeltaTime_ > time_) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    inFixedStep_ = true;
    return true;
}

double ClockService::realtimeSinceStartup() const {
    return static_cast<double>(source_->MonotonicNanoseconds() - startNanoseconds_) * 1e-9;
}

void ClockService::SetTimeScale(float scale) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        throw base::ArgumentOutOfRangeException("timeScale",
                                                "Time.timeScale is out of range. Needs to be between 0 and 100.");
    }
    timeScale_ = scale;
}

void ClockService::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        throw base::ArgumentOutOfRangeException("fixedDeltaTime", "The fixed step must be above 0.");
    }
    fixedDeltaTime_ = seconds;
}

void ClockService::SetMaximumDeltaTime(float seconds) {
    // NaN is refused here as well, but infinity passes and lifts the cap on the frame time.
    if (!(seconds > 0.0f)) {
        throw base::ArgumentOutOfRangeException("maximumDeltaTime", "The maximum frame time must be above 0.");
    }
    maximumDeltaTime_ = seconds;
}

base::DateTime ClockService::UtcNow() const { return base::DateTime(source_->UtcTicks(), base::DateTimeKind::Utc); }

base::DateTime ClockService::Now() const { return UtcNow().ToLocalTime(); }

base::TimeSpan ClockService::LocalUtcOffset() const {
    // One reading serves both sides, so no time passes between them to blur the offset.
    const base::DateTime utc = UtcNow();
    return base::TimeSpan(utc.ToLocalTime().Ticks() - utc.Ticks());
}

std::int32_t ClockService::TickCount() const {
    const std::int64_t milliseconds = source_->MonotonicNanoseconds() / 1'000'000;
    // Keeps the low 32 bits: 2,147,483,647 ms is followed by -2,147,483,648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds)));
}

}  // namespace engine
