#pragma once
// The runtime's DateTime: 100-nanosecond ticks since 0001-01-01T00:00:00
// (proleptic Gregorian) up to 9999-12-31T23:59:59.9999999, with a kind
// (Utc, Local or Unspecified).
//
// - Comparison and equality look at the ticks only, never at the kind.
// - Out-of-range construction and arithmetic throw ArgumentOutOfRangeException
//   with the runtime's texts. AddMilliseconds .. AddDays round the added
//   amount to whole milliseconds (half away from zero), as the runtime does.
// - Local time is the machine's time zone, daylight saving included. A
//   local value made from a UTC instant remembers which of two repeated
//   readings it is, so ToLocalTime then ToUniversalTime gives the instant
//   back. Unspecified values count as local for ToUniversalTime and as UTC
//   for ToLocalTime.
// - Now and UtcNow read a process-wide clock source, the system clock until
//   something (the engine's clock service, a test) installs another.
//
// Text: ToString(format) takes the invariant culture's standard formats
// ("G" by default, "O", "s", "u", "d", "T", ...) and custom formats
// ("yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy hh:mm:ss tt", "yyyy-MM-ddTHH:mm:ss.fffK").
// ParseExact reads the same formats back; Parse reads ISO 8601 texts
// ("2024-05-01", "2024-05-01T12:30", "2024-05-01 12:30:00.5+02:00", 1 to 7
// fraction digits, "Z" or an offset) and the invariant "M/d/yyyy[ h:mm[:ss][ tt]]"
// form. A text with "Z" or an offset is converted to local time unless the
// styles say AdjustToUniversal or RoundtripKind ("Z" stays UTC). Failures
// are FormatException "String '...' was not recognized as a valid DateTime.".

#include <cstdint>
#include <string>
#include <string_view>

#include "base/EnumFlags.h"
#include "base/FieldTable.h"
#include "base/TimeSpan.h"

namespace base {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

VORNAK_ENUM_NAMES(DateTimeKind, Unspecified, Utc, Local)
VORNAK_ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

enum class DateTimeStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowInnerWhite = 4,
    AllowWhiteSpaces = 7,
    NoCurrentDateDefault = 8,
    AdjustToUniversal = 16,
    AssumeLocal = 32,
    AssumeUniversal = 64,
    RoundtripKind = 128,
};

VORNAK_FLAG_OPERATORS(DateTimeStyles)

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The current UTC time in ticks.
    using ClockSource = std::int64_t (*)();

    constexpr DateTime() noexcept = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() noexcept { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    static DateTime UtcNow();
    static DateTime Now();    // local
    static DateTime Today();  // local midnight
    // Installs the clock that UtcNow and Now read; nullptr restores the
    // system clock. Returns the previous source (nullptr for the system clock).
    static ClockSource SetClockSource(ClockSource source) noexcept;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    std::int64_t Ticks() const noexcept;
    DateTimeKind Kind() const noexcept;
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept;
    int Minute() const noexcept;
    int Second() const noexcept;
    int Millisecond() const noexcept;
    base::DayOfWeek DayOfWeek() const noexcept;
    int DayOfYear() const noexcept;
    DateTime Date() const noexcept;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const noexcept;

    DateTime Add(TimeSpan value) const;
    DateTime AddTicks(std::int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clipped to the new month's length (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const noexcept { return *this - other; }
    DateTime Subtract(TimeSpan value) const { return *this - value; }

    DateTime operator+(TimeSpan value) const;
    DateTime operator-(TimeSpan value) const;
    TimeSpan operator-(DateTime other) const noexcept { return TimeSpan(Ticks() - other.Ticks()); }
    DateTime& operator+=(TimeSpan value) { return *this = *this + value; }
    DateTime& operator-=(TimeSpan value) { return *this = *this - value; }

    bool operator==(const DateTime& other) const noexcept { return Ticks() == other.Ticks(); }
    bool operator<(const DateTime& other) const noexcept { return Ticks() < other.Ticks(); }
    bool operator<=(const DateTime& other) const noexcept { return Ticks() <= other.Ticks(); }
    bool operator>(const DateTime& other) const noexcept { return Ticks() > other.Ticks(); }
    bool operator>=(const DateTime& other) const noexcept { return Ticks() >= other.Ticks(); }
    static int Compare(DateTime a, DateTime b) noexcept {
        return a.Ticks() < b.Ticks() ? -1 : a.Ticks() > b.Ticks() ? 1 : 0;
    }

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind);
    // Results past either end of the range stop at MinValue / MaxValue.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    bool IsDaylightSavingTime() const;
    // The offset of this value from UTC: zero for UTC, the machine's offset otherwise.
    TimeSpan UtcOffset() const;

    // The runtime's 64-bit form: ticks in bits 0-61, the kind in bits 62-63
    // (01 UTC, 10 local); a local value stores the UTC instant's ticks and
    // reads back in the time zone of the reader.
    std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);

    // Whole seconds / milliseconds since 1970-01-01 UTC (rounded down), of
    // the value converted to UTC; and their inverses, which give UTC values.
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);

    std::string ToString(std::string_view format = {}) const;
    void AppendTo(std::string& out, std::string_view format = {}) const;

    static DateTime Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParse(std::string_view text, DateTime& result, DateTimeStyles styles = DateTimeStyles::None);
    static DateTime ParseExact(std::string_view text, std::string_view format,
                               DateTimeStyles styles = DateTimeStyles::None);
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result,
                              DateTimeStyles styles = DateTimeStyles::None);

    // A local value made from an instant in the daylight-saving half of a
    // repeated hour (the first of the two readings).
    bool IsAmbiguousDaylightSavingTime() const noexcept;

private:
    static constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
    static constexpr std::uint64_t KindUtc = 0x4000'0000'0000'0000;
    static constexpr std::uint64_t KindLocal = 0x8000'0000'0000'0000;
    static constexpr std::uint64_t KindLocalAmbiguousDst = 0xC000'0000'0000'0000;
    static constexpr std::uint64_t KindMask = 0xC000'0000'0000'0000;

    struct Raw {};
    constexpr DateTime(Raw, std::uint64_t data) noexcept : data_(data) {}
    static DateTime Local(std::int64_t ticks, bool ambiguousDaylightSaving);
    // AddMilliseconds .. AddDays: value x scale milliseconds.
    DateTime AddScaled(double value, std::int64_t millisecondsPerUnit) const;

    std::uint64_t data_ = 0;
};

// The text form for base::Format ("{0}", "{0:yyyy-MM-dd}").
inline void AppendDisplayString(std::string& out, const DateTime& value, std::string_view format) {
    value.AppendTo(out, format);
}

}  // namespace base
