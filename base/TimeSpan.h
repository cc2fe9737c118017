#pragma once
// The runtime's TimeSpan: a signed count of 100-nanosecond ticks.
//
// FromDays .. FromMilliseconds keep every tick the double carries
// (value x ticks per unit, truncated toward zero); NaN is an
// ArgumentException, a result beyond the range an OverflowException
// "TimeSpan overflowed because the duration is too long.", as are sums and
// differences that leave the range. Components (Days, Hours, ...) carry the
// sign of the span. Text forms: "c" (the default) "[-][d.]hh:mm:ss[.fffffff]",
// "g" "[-][d:]h:mm:ss[.FFFFFFF]", "G" "[-]d:hh:mm:ss.fffffff"; "t" and "T"
// are "c". Other formats are a FormatException.

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMicrosecond = 10;
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(std::int64_t ticks) noexcept : ticks_(ticks) {}
    // ArgumentOutOfRangeException when the parts leave the range.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept { return TimeSpan(ticks); }
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);

    constexpr std::int64_t Ticks() const noexcept { return ticks_; }
    constexpr int Days() const noexcept { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const noexcept { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const noexcept { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const noexcept { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const noexcept { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    double TotalDays() const noexcept;
    double TotalHours() const noexcept;
    double TotalMinutes() const noexcept;
    double TotalSeconds() const noexcept;
    double TotalMilliseconds() const noexcept;

    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    // OverflowException for MinValue, whose magnitude has no positive span.
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }
    // Ticks x factor (or / divisor), rounded half to even.
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    double operator/(TimeSpan divisor) const noexcept {
        return static_cast<double>(ticks_) / static_cast<double>(divisor.ticks_);
    }

    constexpr bool operator==(const TimeSpan& other) const noexcept = default;
    constexpr bool operator<(TimeSpan other) const noexcept { return ticks_ < other.ticks_; }
    constexpr bool operator<=(TimeSpan other) const noexcept { return ticks_ <= other.ticks_; }
    constexpr bool operator>(TimeSpan other) const noexcept { return ticks_ > other.ticks_; }
    constexpr bool operator>=(TimeSpan other) const noexcept { return ticks_ >= other.ticks_; }
    static constexpr int Compare(TimeSpan a, TimeSpan b) noexcept {
        return a.ticks_ < b.ticks_ ? -1 : a.ticks_ > b.ticks_ ? 1 : 0;
    }

    std::string ToString(std::string_view format = {}) const;
    void AppendTo(std::string& out, std::string_view format = {}) const;

private:
    std::int64_t ticks_ = 0;
};

inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

// The text form for base::Format ("{0}", "{0:g}").
inline void AppendDisplayString(std::string& out, const TimeSpan& value, std::string_view format) {
    value.AppendTo(out, format);
}

}  // namespace base
