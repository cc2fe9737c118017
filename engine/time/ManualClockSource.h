#pragma once
// A clock that moves only when told: tests and the headless driver advance
// it by hand. Advancing moves the monotonic and the UTC time together.

#include "engine/time/ClockSource.h"

namespace engine {

class ManualClockSource final : public ClockSource {
public:
    // Defaults: monotonic 0, UTC 2024-01-01 00:00:00.
    ManualClockSource() = default;

    std::int64_t MonotonicNanoseconds() override { return monotonicNanoseconds_; }
    std::int64_t UtcTicks() override { return utcTicks_; }

    void AdvanceNanoseconds(std::int64_t nanoseconds) {
        monotonicNanoseconds_ += nanoseconds;
        utcTicks_ += nanoseconds / 100;
    }
    void AdvanceSeconds(double seconds) {
        AdvanceNanoseconds(static_cast<std::int64_t>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5)));
    }
    void SetMonotonicNanoseconds(std::int64_t nanoseconds) { monotonicNanoseconds_ = nanoseconds; }
    void SetUtcTicks(std::int64_t ticks) { utcTicks_ = ticks; }

private:
    std::int64_t monotonicNanoseconds_ = 0;
    std::int64_t utcTicks_ = 638'396'640'000'000'000;  // 2024-01-01T00:00:00Z
};

}  // namespace engine
