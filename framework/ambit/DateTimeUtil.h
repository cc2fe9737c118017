#pragma once
// Date and timestamp arithmetic. Timestamps are kept in 64 bits; the 32-bit
// form exists only for stored files and peers that expect it, and fails
// loudly past 2038 instead of wrapping.

#include "base/DateTime.h"
#include "base/TimeSpan.h"

#include <cstdint>

namespace Quellix::Ambit {

struct DateTimeUtil {
    // 1970-01-01 00:00:00 UTC.
    static base::DateTime GetEpochStartDate();
    // dateToCompare - referenceDate.
    static base::TimeSpan GetTimeSpanBetweedDates(base::DateTime referenceDate, base::DateTime dateToCompare);
    // Whole seconds from the epoch, truncated toward zero; the date's clock
    // value is taken as UTC whatever its kind.
    static std::int64_t ParseToTimestamp64(base::DateTime date);
    // The same as 32 bits; outside that range base::OverflowException.
    static std::int32_t ParseToTimestamp(base::DateTime date);
    static std::int64_t GetCurrentTimestamp64();
    static std::int32_t GetCurrentTimestamp();
};

struct TimerUtils {
    // The end of the daily period that holds CurrentDate: that day at
    // ResetHour:00:00 UTC, or the next day's when that is already past.
    static base::DateTime DailyResetEndDate(base::DateTime CurrentDate, int ResetHour);
    // secondDate - firstDate.
    static base::TimeSpan DifferenceBetweenDates(base::DateTime firstDate, base::DateTime secondDate);
};

}  // namespace Quellix::Ambit
