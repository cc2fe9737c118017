/*
 * Builds, combines and prints time spans held as one signed 64-bit tick count. Construction from
 * whole parts checks the total in a coarser unit before scaling to ticks, while construction and
 * scaling by doubles meet in one range-checked conversion. Sums, differences and negation work on
 * the integer ticks and throw instead of wrapping. Printing splits the ticks into days and a time
 * of day, then writes the parts by format letter.
 */
#include "base/TimeSpan.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/Exceptions.h"
#include "base/Rounding.h"

namespace base {
namespace {

constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";
// Integer division drops the remainder toward zero, so a total within these bounds can be
// multiplied back to ticks without overflow.
constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerSecond;
constexpr std::int64_t kMinSeconds = std::numeric_limits<std::int64_t>::min() / TimeSpan::TicksPerSecond;
constexpr std::int64_t kMaxMilliseconds = std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t kMinMilliseconds = std::numeric_limits<std::int64_t>::min() / TimeSpan::TicksPerMillisecond;

TimeSpan FromDoubleTicks(double ticks) {
    // 2^63 is the first double past the range; -2^63 is in it.
    if (std::isnan(ticks) || ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0) {
        // The largest tick count has no exact double and rounds up to 2^63, so MaxValue times 1.0
        // arrives here as 2^63 and must give MaxValue back.
        if (ticks == 9223372036854775808.0) return TimeSpan::MaxValue();
        throw OverflowException(kTooLong);
    }
    // The cast truncates, so 1.5 ticks become 1 and -1.5 become -1; callers that want rounding do
    // it first.
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

TimeSpan Interval(double value, std::int64_t ticksPerUnit) {
    // Checked here so that NaN gives an ArgumentException; the conversion below would report it as
    // an overflow. Infinities pass and do end as an OverflowException.
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    return FromDoubleTicks(value * static_cast<double>(ticksPerUnit));
}

// Pads with leading zeros up to minDigits and never cuts: 5 with two digits gives "05", 123 gives
// "123". The value must not be negative, as the zeros would land before its minus sign.
void AppendDigits(std::string& out, std::int64_t value, int minDigits) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const auto length = static_cast<int>(end - buffer);
    if (length < minDigits) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(buffer, end);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    // Widening each product to 64 bits first keeps it from overflowing int. Parts may exceed their
    // usual range or differ in sign: 1 hour and -30 minutes total 1800 seconds.
    const std::int64_t total = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    if (total > kMaxSeconds || total < kMinSeconds) throw ArgumentOutOfRangeException({}, kTooLong);
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const std::int64_t total =
        (std::int64_t{days} * 3600 * 24 + std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds) * 1000 +
        milliseconds;
    // The check comes before the multiplication, which could otherwise overflow.
    if (total > kMaxMilliseconds || total < kMinMilliseconds) throw ArgumentOutOfRangeException({}, kTooLong);
    ticks_ = total * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, TicksPerMillisecond); }

// As the runtime computes them: ticks times the reciprocal of the unit.
double TimeSpan::TotalDays() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerDay); }
double TimeSpan::TotalHours() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerHour); }
double TimeSpan::TotalMinutes() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerMinute); }
double TimeSpan::TotalSeconds() const noexcept { return static_cast<double>(ticks_) * (1.0 / TicksPerSecond); }
double TimeSpan::TotalMilliseconds() const noexcept {
    const double total = static_cast<double>(ticks_) * (1.0 / TicksPerMillisecond);
    // Near the ends of the range the product passes the whole-millisecond bound: MaxValue gives
    // about 922337203685477.58 and is cut to 922337203685477.
    if (total > static_cast<double>(kMaxMilliseconds)) return static_cast<double>(kMaxMilliseconds);
    if (total < static_cast<double>(kMinMilliseconds)) return static_cast<double>(kMinMilliseconds);
    return total;
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result = 0;
    // The builtin reports overflow without performing an undefined signed addition.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // The minimum is -2^63, and its negation is one more than the largest 64-bit value.
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    }
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
        throw OverflowException(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator*(double factor) const {
    if (std::isnan(factor)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "factor");
    }
    // Rounding precedes the truncating conversion, so 3 ticks times 0.5 is 1.5 and gives 2. Beyond
    // 2^53 ticks the double may not hold the lowest bits.
    return FromDoubleTicks(Round(static_cast<double>(ticks_) * factor));
}

TimeSpan TimeSpan::operator/(double divisor) const {
    if (std::isnan(divisor)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "divisor");
    }
    // A zero divisor yields an infinity, or NaN for a zero span; both end as an OverflowException.
    return FromDoubleTicks(Round(static_cast<double>(ticks_) / divisor));
}

std::string TimeSpan::ToString(std::string_view format) const {
    std::string text;
    AppendTo(text, format);
    return text;
}

void TimeSpan::AppendTo(std::string& out, std::string_view format) const {
    // A format longer than one character maps to '\0' and is rejected below, before anything is
    // appended to the output.
    const char kind = format.empty() ? 'c' : format.size() == 1 ? format[0] : '\0';
    if (kind != 'c' && kind != 't' && kind != 'T' && kind != 'g' && kind != 'G') {
        throw FormatException("Input string was not in a correct format.");
    }
    // Parts of the magnitude; MinValue's parts still fit after negation.
    std::int64_t days = ticks_ / TicksPerDay;
    std::int64_t time = ticks_ % TicksPerDay;
    if (ticks_ < 0) {
        out.push_back('-');
        days = -days;
        time = -time;
    }
    // No modulo is needed, since the time part is already less than a day.
    const std::int64_t hours = time / TicksPerHour;
    const std::int64_t minutes = time / TicksPerMinute % 60;
    const std::int64_t seconds = time / TicksPerSecond % 60;
    const std::int64_t fraction = time % TicksPerSecond;
    if (kind == 'g') {
        if (days != 0) {
            AppendDigits(out, days, 1);
            out.push_back(':');
        }
        AppendDigits(out, hours, 1);
    } else if (kind == 'G') {
        AppendDigits(out, days, 1);
        out.push_back(':');
        AppendDigits(out, hours, 2);
    } else {
        if (days != 0) {
            AppendDigits(out, days, 1);
            out.push_back('.');
        }
        AppendDigits(out, hours, 2);
    }
    out.push_back(':');
    AppendDigits(out, minutes, 2);
    out.push_back(':');
    AppendDigits(out, seconds, 2);
    // For 1.5 seconds "c" gives 00:00:01.5000000, "G" gives 0:00:00:01.5000000 and "g" gives
    // 0:00:01.5. Only "G" writes a fraction of zero.
    if (kind == 'G' || (fraction != 0 && kind != 'g')) {
        out.push_back('.');
        AppendDigits(out, fraction, 7);
    } else if (fraction != 0) {
        // "g" drops the fraction's trailing zeros.
        std::int64_t digits = fraction;
        int width = 7;
        // The loop ends because the fraction is not zero. Shrinking the width with each dropped
        // zero keeps the leading ones: 500000 ticks become digit 5 at width 2, printed as "05".
        while (digits % 10 == 0) {
            digits /= 10;
            --width;
        }
        out.push_back('.');
        AppendDigits(out, digits, width);
    }
}

}  // namespace base
