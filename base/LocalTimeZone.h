#pragma once
// The machine's time zone as DateTime needs it (from the C library's zone
// data: TZ, /etc/localtime). Internal to DateTime.

#include <cstdint>

namespace base::detail {

struct UtcOffset {
    std::int64_t ticks = 0;
    bool isDaylightSaving = false;
};

// The offset in force at a UTC instant.
UtcOffset OffsetAtUtc(std::int64_t utcTicks);

// The offset of a local clock reading. A reading that occurs twice (clocks
// set back) is standard time unless `preferDaylightSaving`; a reading that
// never occurs (clocks set forward) takes the standard offset, as the
// runtime does. `ambiguous` tells whether the reading occurs twice.
UtcOffset OffsetOfLocal(std::int64_t localTicks, bool preferDaylightSaving, bool* ambiguous = nullptr);

}  // namespace base::detail
