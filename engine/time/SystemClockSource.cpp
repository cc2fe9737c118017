/*
 * Reads the steady clock for intervals and the system clock for the date, so that setting the
 * system's date does not disturb a measured interval.
 */
#include "engine/time/SystemClockSource.h"

#include <chrono>

namespace engine {

std::int64_t SystemClockSource::MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t SystemClockSource::UtcTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The system clock counts from 1970, so the offset moves the count to the year 1 origin.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

}  // namespace engine
