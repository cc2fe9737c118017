#pragma once
// A clock that moves only when told: tests and the headless driver advance
// it by hand. Advancing moves the monotonic and the UTC time together.
// Other threads (a worker, the web socket's) may read it while the main
// thread advances it; each reading is one of the values it has had.

#include "engine/time/ClockSource.h"

#include <atomic>

namespace engine {

class ManualClockSource final : public ClockSource {
public:
    // Defaults: monotonic 0, UTC 2024-01-01 00:00:00.
    ManualClockSource() = default;

    std::int64_t MonotonicNanoseconds() override { return monotonicNanoseconds_.load(std::memory_order_acquire); }
    std::int64_t UtcTicks() override { return utcTicks_.load(std::memory_order_acquire); }

    void AdvanceNanoseconds(std::int64_t nanoseconds) {
        monotonicNanoseconds_.fetch_add(nanoseconds, std::memory_order_acq_rel);
        utcTicks_.fetch_add(nanoseconds / 100, std::memory_order_acq_rel);
    }
    void AdvanceSeconds(double seconds) {
        AdvanceNanoseconds(static_cast<std::int64_t>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5)));
    }
    void SetMonotonicNanoseconds(std::int64_t nanoseconds) {
        monotonicNanoseconds_.store(nanoseconds, std::memory_order_release);
    }
    void SetUtcTicks(std::int64_t ticks) { utcTicks_.store(ticks, std::memory_order_release); }

private:
    std::atomic<std::int64_t> monotonicNanoseconds_{0};
    std::atomic<std::int64_t> utcTicks_{638'396'640'000'000'000};  // 2024-01-01T00:00:00Z
};

}  // namespace engine
