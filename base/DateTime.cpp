/*
 * Does calendar, clock and time zone arithmetic on one 64-bit word that holds ticks in its low 62
 * bits and the kind in the top two. Constructors check the date and time parts and turn them into
 * ticks, and the getters split the ticks back into parts on each call. Arithmetic checks the range
 * first and then builds the result through the unchecked Raw constructor, carrying the kind bits
 * over. Conversions between UTC and local time take their offsets from the detail functions of the
 * time zone header. The only shared mutable state is the atomic clock source.
 */
#include "base/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

#include "base/Exceptions.h"
#include "base/LocalTimeZone.h"

namespace base {
namespace {

constexpr int kDaysPerYear = 365;
// The cycle lengths come to 1461, 36524 and 146097 days: each century drops one leap day and each
// fourth century gets it back.
constexpr int kDaysPer4Years = kDaysPerYear * 4 + 1;
constexpr int kDaysPer100Years = kDaysPer4Years * 25 - 1;
constexpr int kDaysPer400Years = kDaysPer100Years * 4 + 1;
// 3,652,059 is the number of days in years 1 to 9999, so no valid addition can reach this many
// milliseconds.
constexpr std::int64_t kMaxMillis = std::int64_t{3'652'059} * 86'400'000;  // to year 10000

// Entry m - 1 is the number of days before month m, and entry m minus entry m - 1 is the month's
// length. The thirteenth entry makes that work for December.
constexpr int kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* kBadTicks = "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.";
constexpr const char* kArithmetic = "The added or subtracted value results in an un-representable DateTime.";

// Null stands for the system clock. It is atomic so that a source can be swapped while other
// threads read the time.
std::atomic<DateTime::ClockSource> g_clockSource{nullptr};

std::int64_t SystemUtcTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime::UnixEpochTicks + ticks.count();
}

// Repeats the values of KindUtc and KindLocal, which are private to DateTime; the two sets must
// stay equal. A value cast from outside the enum throws.
std::uint64_t KindBits(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified: return 0;
        case DateTimeKind::Utc: return 0x4000'0000'0000'0000;
        case DateTimeKind::Local: return 0x8000'0000'0000'0000;
    }
    throw ArgumentException("Invalid DateTimeKind value.", "kind");
}

std::int64_t DateToTicks(int year, int month, int day) {
    // Year is checked before IsLeapYear is called, since that would throw its own "year" error
    // instead of the common one below.
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12) {
        const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
        if (day >= 1 && day <= days[month] - days[month - 1]) {
            const int y = year - 1;
            // Whole days before the date, with leap days counted over the completed years. For
            // 1970-01-01, y is 1969 and n is 718685 + 492 - 19 + 4 = 719162, which times
            // TicksPerDay is UnixEpochTicks.
            const std::int64_t n = std::int64_t{y} * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
            return n * TimeSpan::TicksPerDay;
        }
    }
    throw ArgumentOutOfRangeException({}, "Year, Month, and Day parameters describe an un-representable DateTime.");
}

std::int64_t TimeToTicks(int hour, int minute, int second) {
    // Hour 24 and second 60 are rejected, so the result stays below one day and can be added to a
    // date without leaving it.
    if (hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60) {
        return TimeSpan(hour, minute, second).Ticks();
    }
    throw ArgumentOutOfRangeException({}, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
}

struct DateParts {
    int year;
    int month;
    int day;
    int dayOfYear;  // 1-based
};

// Peels off 400-year, 100-year, 4-year and single-year cycles, leaving n as the zero-based day of
// the year. Day 146096 shows both clamps: y100 comes out as 4 and becomes 3, y4 is 24, y1 comes
// out as 4 and becomes 3, and n ends as 365. That is day 366 of year 400, December 31.
DateParts GetDateParts(std::int64_t ticks) {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / kDaysPerYear;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * kDaysPerYear;
    DateParts parts{y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1, 1, 0, n + 1};
    // Cycles count from year 1, so y1 == 3 is the fourth year of its block. Block 24 ends in a
    // century year, which is leap only in the last century of the 400-year cycle.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    while (n >= days[parts.month]) ++parts.month;
    parts.day = n - days[parts.month - 1] + 1;
    return parts;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < MinTicks || ticks > MaxTicks) throw ArgumentOutOfRangeException("ticks", kBadTicks);
    // MaxTicks is below 2^62, so valid ticks never touch the kind bits.
    data_ = static_cast<std::uint64_t>(ticks) | KindBits(kind);
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : data_(static_cast<std::uint64_t>(DateToTicks(year, month, day)) | KindBits(kind)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : data_(static_cast<std::uint64_t>(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)) |
            KindBits(kind)) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind) {
    // Checked before the date and time, so a bad millisecond is the error reported when several
    // parts are wrong.
    if (millisecond < 0 || millisecond >= 1000) {
        throw ArgumentOutOfRangeException("millisecond", "Valid values are between 0 and 999, inclusive.");
    }
    const std::int64_t ticks =
        DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + millisecond * TimeSpan::TicksPerMillisecond;
    data_ = static_cast<std::uint64_t>(ticks) | KindBits(kind);
}

// Does no range check: callers must pass ticks between MinTicks and MaxTicks, or they would spill
// into the kind bits.
DateTime DateTime::Local(std::int64_t ticks, bool ambiguousDaylightSaving) {
    return DateTime(Raw{},
                    static_cast<std::uint64_t>(ticks) | (ambiguousDaylightSaving ? KindLocalAmbiguousDst : KindLocal));
}

DateTime DateTime::UtcNow() {
    // Loaded once, so the null test and the call see the same pointer even if SetClockSource runs
    // in between. A source that returns ticks out of range makes the constructor throw.
    const ClockSource source = g_clockSource.load(std::memory_order_acquire);
    return DateTime(source != nullptr ? source() : SystemUtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

DateTime::ClockSource DateTime::SetClockSource(ClockSource source) noexcept {
    return g_clockSource.exchange(source, std::memory_order_acq_rel);
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("year", "Year must be between 1 and 9999.");
    // 1900 fails the century test and is not leap; 2000 passes through the 400-year rule.
    return (year & 3) == 0 && ((year % 100) != 0 || (year % 400) == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("month", "Month must be between one and twelve.");
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

std::int64_t DateTime::Ticks() const noexcept { return static_cast<std::int64_t>(data_ & TicksMask); }

DateTimeKind DateTime::Kind() const noexcept {
    switch (data_ & KindMask) {
        case 0: return DateTimeKind::Unspecified;
        case KindUtc: return DateTimeKind::Utc;
        // Takes in KindLocal and KindLocalAmbiguousDst alike, so the daylight-saving mark does not
        // show in Kind.
        default: return DateTimeKind::Local;
    }
}

bool DateTime::IsAmbiguousDaylightSavingTime() const noexcept { return (data_ & KindMask) == KindLocalAmbiguousDst; }

int DateTime::Year() const noexcept { return GetDateParts(Ticks()).year; }
int DateTime::Month() const noexcept { return GetDateParts(Ticks()).month; }
int DateTime::Day() const noexcept { return GetDateParts(Ticks()).day; }
int DateTime::DayOfYear() const noexcept { return GetDateParts(Ticks()).dayOfYear; }
int DateTime::Hour() const noexcept { return static_cast<int>(Ticks() / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const noexcept { return static_cast<int>(Ticks() / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const noexcept { return static_cast<int>(Ticks() / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const noexcept { return static_cast<int>(Ticks() / TimeSpan::TicksPerMillisecond % 1000); }

// Adding 1 makes day 0 a Monday. 1970-01-01 is day 719162, and 719163 % 7 = 4, Thursday.
base::DayOfWeek DateTime::DayOfWeek() const noexcept {
    // 0001-01-01 was a Monday.
    return static_cast<base::DayOfWeek>((Ticks() / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const noexcept {
    const std::int64_t ticks = Ticks();
    // Keeps both top bits, so a local value's daylight-saving mark survives as well as its kind.
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks - ticks % TimeSpan::TicksPerDay) | (data_ & KindMask));
}

TimeSpan DateTime::TimeOfDay() const noexcept { return TimeSpan(Ticks() % TimeSpan::TicksPerDay); }

DateTime DateTime::AddTicks(std::int64_t value) const {
    const std::int64_t ticks = Ticks();
    // Compares value with the room left on either side rather than testing the sum, which could
    // overflow for a huge value.
    if (value > MaxTicks - ticks || value < MinTicks - ticks) throw ArgumentOutOfRangeException("value", kArithmetic);
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks + value) | (data_ & KindMask));
}

DateTime DateTime::Add(TimeSpan value) const { return AddTicks(value.Ticks()); }

DateTime DateTime::AddScaled(double value, std::int64_t millisecondsPerUnit) const {
    // Adding half a unit away from zero makes the truncating cast below round: 1.5 ms becomes 2.0
    // and gives 2, -1.5 ms gives -2.
    const double millis = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated test so that NaN fails it too. It must precede the cast, which is
    // undefined for doubles outside the 64-bit range, and it keeps the multiplication to ticks
    // from overflowing.
    if (!(millis > static_cast<double>(-kMaxMillis) && millis < static_cast<double>(kMaxMillis))) {
        throw ArgumentOutOfRangeException("value", "Value to add was out of range.");
    }
    return AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(value, 1); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(value, 1000); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(value, 60'000); }
DateTime DateTime::AddHours(double value) const { return AddScaled(value, 3'600'000); }
DateTime DateTime::AddDays(double value) const { return AddScaled(value, 86'400'000); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120'000 || months > 120'000) {
        throw ArgumentOutOfRangeException("months", "Months value must be between +/-120000.");
    }
    const DateParts parts = GetDateParts(Ticks());
    int year = parts.year;
    int month = parts.month;
    // Zero-based month counted from January of the current year; negative means an earlier year.
    const int i = month - 1 + months;
    if (i >= 0) {
        month = i % 12 + 1;
        year += i / 12;
    } else {
        // Division truncates toward zero, so negative counts need shifted formulas. March minus 5
        // months has i = -3: month is 12 + (-2 % 12) = 10 and the year changes by -14 / 12 = -1,
        // October of the year before. For i = -12 the month is 12 - 11 = 1 and the year again
        // drops by 1.
        month = 12 + (i + 1) % 12;
        year += (i - 11) / 12;
    }
    // Must come before DaysInMonth, whose own year check would name "year" instead of "months".
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("months", kArithmetic);
    const int day = std::min(parts.day, DaysInMonth(year, month));
    const std::int64_t ticks = DateToTicks(year, month, day) + Ticks() % TimeSpan::TicksPerDay;
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks) | (data_ & KindMask));
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) {
        throw ArgumentOutOfRangeException("years", "Years value must be between +/-10000.");
    }
    // The limit of 10,000 years is exactly the 120,000 months that AddMonths accepts. February 29
    // becomes February 28 in a common year through its day clipping.
    return AddMonths(years * 12);
}

DateTime DateTime::operator+(TimeSpan value) const {
    const std::int64_t ticks = Ticks();
    // Same overflow-free check as AddTicks, but the error names the operator's parameter "t".
    if (value.Ticks() > MaxTicks - ticks || value.Ticks() < MinTicks - ticks)
        throw ArgumentOutOfRangeException("t", kArithmetic);
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks + value.Ticks()) | (data_ & KindMask));
}

DateTime DateTime::operator-(TimeSpan value) const {
    const std::int64_t ticks = Ticks();
    // The bounds are turned around so that value is never negated; the smallest 64-bit tick count
    // has no positive counterpart.
    if (value.Ticks() < ticks - MaxTicks || value.Ticks() > ticks - MinTicks)
        throw ArgumentOutOfRangeException("t", kArithmetic);
    return DateTime(Raw{}, static_cast<std::uint64_t>(ticks - value.Ticks()) | (data_ & KindMask));
}

// Relabels the same clock reading without shifting it. Ticks() strips both top bits, so a
// daylight-saving mark is dropped even when the new kind is Local.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
    return DateTime(Raw{}, static_cast<std::uint64_t>(value.Ticks()) | KindBits(kind));
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind() == DateTimeKind::Utc) return *this;
    // The mark tells OffsetOfLocal which of two repeated readings is meant; without it the first
    // reading would not convert back to its own instant.
    const std::int64_t ticks = Ticks() - detail::OffsetOfLocal(Ticks(), IsAmbiguousDaylightSavingTime()).ticks;
    // Near the ends of the range the offset can push the ticks outside, which the constructor
    // would reject.
    return DateTime(std::clamp(ticks, MinTicks, MaxTicks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (Kind() == DateTimeKind::Local) return *this;
    const detail::UtcOffset offset = detail::OffsetAtUtc(Ticks());
    const std::int64_t ticks = Ticks() + offset.ticks;
    if (ticks > MaxTicks) return Local(MaxTicks, false);
    if (ticks < MinTicks) return Local(MinTicks, false);
    bool ambiguous = false;
    // Looks the result up again as a local reading, only to learn whether that reading occurs
    // twice. The mark is set just when the instant itself was in daylight saving time.
    detail::OffsetOfLocal(ticks, false, &ambiguous);
    return Local(ticks, ambiguous && offset.isDaylightSaving);
}

bool DateTime::IsDaylightSavingTime() const {
    if (Kind() == DateTimeKind::Utc) return false;
    return detail::OffsetOfLocal(Ticks(), IsAmbiguousDaylightSavingTime()).isDaylightSaving;
}

TimeSpan DateTime::UtcOffset() const {
    if (Kind() == DateTimeKind::Utc) return TimeSpan::Zero();
    return TimeSpan(detail::OffsetOfLocal(Ticks(), IsAmbiguousDaylightSavingTime()).ticks);
}

std::int64_t DateTime::ToBinary() const {
    // UTC and Unspecified values already have the serialized layout and go out unchanged.
    if (Kind() != DateTimeKind::Local) return static_cast<std::int64_t>(data_);
    // Local values store their UTC instant, wrapped into 62 bits when negative.
    std::int64_t stored = Ticks() - UtcOffset().Ticks();
    // Happens just after year 1 begins with an offset ahead of UTC: local midnight at +1 hour
    // gives -36,000,000,000, stored as 2^62 minus that amount. FromBinary undoes it.
    if (stored < 0) stored += std::int64_t{0x4000'0000'0000'0000};
    // Writes plain KindLocal, without the daylight-saving mark; FromBinary works the mark out
    // again from the instant.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | KindLocal);
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    constexpr const char* kBadBinary =
        "The binary data must result in a DateTime with ticks between DateTime.MinValue.Ticks and "
        "DateTime.MaxValue.Ticks.";
    // A clear top bit means Unspecified or UTC, so the word can be taken over whole once its ticks
    // are in range.
    if ((bits & KindLocal) == 0) {
        const auto ticks = static_cast<std::int64_t>(bits & TicksMask);
        if (ticks > MaxTicks) throw ArgumentException(kBadBinary, "dateData");
        return DateTime(Raw{}, bits);
    }
    std::int64_t ticks = static_cast<std::int64_t>(bits & TicksMask);
    // Stored values in the last day below 2^62 are wrapped negatives. They lie far above MaxTicks,
    // so no valid instant is mistaken for one.
    if (ticks > std::int64_t{0x4000'0000'0000'0000} - TimeSpan::TicksPerDay)
        ticks -= std::int64_t{0x4000'0000'0000'0000};
    std::int64_t offset = 0;
    bool ambiguousDst = false;
    if (ticks < MinTicks) {
        // An instant before the range can still be a valid local time once the offset is added, so
        // it borrows the offset at the nearest end, as does one past MaxTicks below.
        offset = detail::OffsetAtUtc(MinTicks).ticks;
    } else if (ticks > MaxTicks) {
        offset = detail::OffsetAtUtc(MaxTicks).ticks;
    } else {
        const detail::UtcOffset utcOffset = detail::OffsetAtUtc(ticks);
        offset = utcOffset.ticks;
        bool ambiguous = false;
        // Same repeated-reading test as in ToLocalTime, so both routes from an instant to local
        // time give the same mark.
        detail::OffsetOfLocal(ticks + offset, false, &ambiguous);
        ambiguousDst = ambiguous && utcOffset.isDaylightSaving;
    }
    ticks += offset;
    if (ticks < 0) ticks += TimeSpan::TicksPerDay;  // as the runtime wraps times of day
    if (ticks < MinTicks || ticks > MaxTicks) throw ArgumentException(kBadBinary, "dateData");
    return Local(ticks, ambiguousDst);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    // Dividing each side before subtracting rounds down before 1970 as well, because both tick
    // counts are non-negative. Half a second before the epoch gives 62135596799 - 62135596800 =
    // -1, where dividing the difference would give 0.
    return ToUniversalTime().Ticks() / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    return ToUniversalTime().Ticks() / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

namespace {

// UnixEpoch plus `count` units of `ticksPerUnit`, in range or an argument error.
DateTime FromUnixTime(std::int64_t count, std::int64_t ticksPerUnit, const char* paramName) {
    // The limits are in the caller's unit. For seconds, min is -62135596800 and max is
    // 315537897599 - 62135596800 = 253402300799, the last second of year 9999. Testing count
    // against them first keeps the multiplication below from overflowing.
    const std::int64_t min = -DateTime::UnixEpochTicks / ticksPerUnit;
    const std::int64_t max = DateTime::MaxTicks / ticksPerUnit + min;
    if (count < min || count > max) {
        throw ArgumentOutOfRangeException(paramName, "Valid values are between " + std::to_string(min) + " and " +
                                                         std::to_string(max) + ", inclusive.");
    }
    return DateTime(DateTime::UnixEpochTicks + count * ticksPerUnit, DateTimeKind::Utc);
}

}  // namespace

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    return FromUnixTime(seconds, TimeSpan::TicksPerSecond, "seconds");
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    return FromUnixTime(milliseconds, TimeSpan::TicksPerMillisecond, "milliseconds");
}

}  // namespace base
