/*
 * Converts dates to epoch seconds and finds the end of a daily period. Both timestamp widths share
 * the 64-bit calculation, so the 32-bit form adds only a range check.
 */
#include "framework/ambit/DateTimeUtil.h"

#include "base/Exceptions.h"

#include <limits>

namespace Quellix::Ambit {

base::DateTime DateTimeUtil::GetEpochStartDate() { return base::DateTime::UnixEpoch(); }

base::TimeSpan DateTimeUtil::GetTimeSpanBetweedDates(base::DateTime referenceDate, base::DateTime dateToCompare) {
    return dateToCompare - referenceDate;
}

std::int64_t DateTimeUtil::ParseToTimestamp64(base::DateTime date) {
    // Integer division drops the fraction toward zero: 1.9 s after the epoch gives 1, and 1.9 s
    // before it gives -1.
    return (date.Ticks() - base::DateTime::UnixEpochTicks) / base::TimeSpan::TicksPerSecond;
}

std::int32_t DateTimeUtil::ParseToTimestamp(base::DateTime date) {
    const std::int64_t seconds = ParseToTimestamp64(date);
    // Checked while still 64 bits wide, since the cast would lose the excess: 2147483647 passes,
    // 2147483648 throws.
    if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
        throw base::OverflowException("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(seconds);
}

std::int64_t DateTimeUtil::GetCurrentTimestamp64() { return ParseToTimestamp64(base::DateTime::UtcNow()); }
std::int32_t DateTimeUtil::GetCurrentTimestamp() { return ParseToTimestamp(base::DateTime::UtcNow()); }

base::DateTime TimerUtils::DailyResetEndDate(base::DateTime CurrentDate, int ResetHour) {
    base::DateTime candidate(CurrentDate.Year(), CurrentDate.Month(), CurrentDate.Day(), ResetHour, 0, 0,
                             base::DateTimeKind::Utc);
    // With ResetHour 5, 10:00 gives 05:00 the next day and 03:00 gives 05:00 the same day. Exactly
    // 05:00:00 is not past, so it returns that very moment.
    if (candidate.Ticks() < CurrentDate.Ticks()) candidate = candidate.AddDays(1);
    return candidate;
}

base::TimeSpan TimerUtils::DifferenceBetweenDates(base::DateTime firstDate, base::DateTime secondDate) {
    return secondDate - firstDate;
}

}  // namespace Quellix::Ambit
