#pragma once
// Server-time arithmetic in ticks (100 ns) and seconds since 1970. Callers
// ask IsServerTimeAvailable before ServerTimeNow; in debug builds
// ServerTimeNow is the device's local clock labelled UTC (so that a tester
// can move the day by the device's clock), in release builds the server
// time.

#include "base/DateTime.h"

#include <cstdint>

class ServerTimeHelper {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    // The date's ticks less those of 1970-01-01 00:00, its kind not converted.
    static std::int64_t ConvertToEpochTicks(base::DateTime date);
    static std::int64_t ConvertToEpochSeconds(base::DateTime date);
    // Of the device's local now.
    static std::int64_t EpochTicks();
    static std::int64_t EpochTicksInSeconds();
    // 1970-01-01 00:00 UTC plus the seconds.
    static base::DateTime ConvertEpochSecondsToSystemDateTime(std::int64_t epochSeconds);
    static bool IsServerTimeAvailable();
    static base::DateTime ServerTimeNow();
    // ServerTimeNow's day at 00:00, in seconds since 1970.
    static std::int64_t ServerTimeTodayMidnightTicksInSecond();
};
