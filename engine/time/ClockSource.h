#pragma once
// Where the clock service gets the time from: the system (SystemClockSource)
// or a test's hand (ManualClockSource). Nothing else reads a system clock.

#include <cstdint>

namespace engine {

// 100-ns ticks from 0001-01-01 to 1970-01-01, the runtime's date-time origin.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

class ClockSource {
public:
    virtual ~ClockSource() = default;

    // A monotonic count of nanoseconds from an arbitrary origin (on Linux the system start).
    virtual std::int64_t MonotonicNanoseconds() = 0;
    // The current UTC date-time as 100-ns ticks since 0001-01-01. (Local
    // time follows from the machine's time zone, TZ and /etc/localtime.)
    virtual std::int64_t UtcTicks() = 0;
};

}  // namespace engine
