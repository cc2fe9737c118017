/*
 * Gets an offset by converting a UTC instant with the C library and reading the offset from the
 * result. A local reading has no known instant yet, so its lookup takes offsets from nearby
 * instants and keeps those the UTC lookup confirms. Offsets are in ticks; whole seconds serve only
 * the library call.
 */
#include "base/LocalTimeZone.h"

#include <ctime>

#include "base/TimeSpan.h"

namespace base::detail {
namespace {

constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Rounds down for a positive divisor, where plain division rounds toward zero: one tick before
// 1970 must give second -1, not 0.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

UtcOffset OffsetAtUtc(std::int64_t utcTicks) {
    // localtime_r need not load the zone settings itself, so tzset runs once, before the first
    // conversion.
    static const bool initialised = (tzset(), true);
    (void)initialised;
    const std::time_t seconds =
        static_cast<std::time_t>(FloorDivide(utcTicks - kUnixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm parts{};
    // A failed conversion yields offset zero, standard time.
    if (localtime_r(&seconds, &parts) == nullptr) return {};
    return {static_cast<std::int64_t>(parts.tm_gmtoff) * TimeSpan::TicksPerSecond, parts.tm_isdst > 0};
}

UtcOffset OffsetOfLocal(std::int64_t localTicks, bool preferDaylightSaving, bool* ambiguous) {
    // The offsets in force around the reading: a day before, a day after,
    // and at the instants those offsets map the reading to.
    const UtcOffset before = OffsetAtUtc(localTicks - TimeSpan::TicksPerDay);
    const UtcOffset after = OffsetAtUtc(localTicks + TimeSpan::TicksPerDay);
    const UtcOffset candidates[] = {before, after, OffsetAtUtc(localTicks - before.ticks),
                                    OffsetAtUtc(localTicks - after.ticks)};
    UtcOffset standard{};
    UtcOffset daylight{};
    bool hasStandard = false;
    bool hasDaylight = false;
    int matches = 0;
    std::int64_t firstMatch = 0;
    // With clocks going from +2h to +1h at 01:00 UTC, 02:30 fits both offsets (00:30 and 01:30
    // UTC); going from +1h to +2h, it fits neither.
    for (const UtcOffset& candidate : candidates) {
        // An offset fits when the instant it gives for the reading has that offset.
        if (OffsetAtUtc(localTicks - candidate.ticks).ticks != candidate.ticks) continue;
        // Candidates often repeat, so one equal to the first match is not counted again.
        if (matches == 0 || candidate.ticks != firstMatch) {
            if (matches == 0) firstMatch = candidate.ticks;
            ++matches;
        }
        if (candidate.isDaylightSaving && !hasDaylight) {
            daylight = candidate;
            hasDaylight = true;
        } else if (!candidate.isDaylightSaving && !hasStandard) {
            standard = candidate;
            hasStandard = true;
        }
    }
    if (ambiguous != nullptr) *ambiguous = matches > 1;
    if (matches == 0) return before.isDaylightSaving && !after.isDaylightSaving ? after : before;
    if (hasDaylight && (preferDaylightSaving || !hasStandard)) return daylight;
    return standard;
}

}  // namespace base::detail
