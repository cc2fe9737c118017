/*
 * Converts between DateTime values and the ISO 8601 text used in JSON. The strict parser moves one
 * cursor through the text with Digits and Expect, gives up at the first mismatch and does the rest
 * of its arithmetic in ticks. ParseDateText tries that form before the general parser. Nothing
 * here calls EnsureDateTime, so time zone handling is a separate step for the caller.
 */
#include "engine/json/DateText.h"

#include "base/Exceptions.h"

namespace engine::json {
namespace {

// A tick is 100 nanoseconds: 60 seconds of 10,000,000 ticks each.
constexpr std::int64_t kTicksPerMinute = 600'000'000;

// Reads `count` digits at `at` into `value`, moving `at` past them.
bool Digits(std::string_view text, std::size_t& at, int count, int& value) {
    // Checking the whole run first lets the loop read without a bounds test. On a character that
    // is no digit, `at` has already moved and `value` is partly filled, so a caller must give up
    // on false.
    if (at + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at++];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Leaves `at` alone on failure, so an optional character can be skipped by ignoring the result.
bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

base::DateTime EnsureDateTime(base::DateTime value, DateTimeZoneHandling handling) {
    using base::DateTime;
    using base::DateTimeKind;
    switch (handling) {
        case DateTimeZoneHandling::Utc:
            // Only a local value has its clock time shifted. An unspecified one is taken as UTC
            // already: 10:00 stays 10:00 and just gains the kind.
            if (value.Kind() == DateTimeKind::Local) return value.ToUniversalTime();
            return DateTime::SpecifyKind(value, DateTimeKind::Utc);
        case DateTimeZoneHandling::Local:
            if (value.Kind() == DateTimeKind::Utc) return value.ToLocalTime();
            return DateTime::SpecifyKind(value, DateTimeKind::Local);
        case DateTimeZoneHandling::Unspecified: return DateTime(value.Ticks(), DateTimeKind::Unspecified);
        case DateTimeZoneHandling::RoundtripKind: break;
    }
    return value;
}

void AppendIsoDate(std::string& out, base::DateTime value) { value.AppendTo(out, "yyyy-MM-ddTHH:mm:ss.FFFFFFFK"); }

std::optional<base::DateTime> ParseIsoDate(std::string_view text) {
    using base::DateTime;
    using base::DateTimeKind;
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) || !Expect(text, at, '-') ||
        !Digits(text, at, 2, day)) {
        return std::nullopt;
    }
    // Year and month are tested before DaysInMonth is called, so it gets only valid ones.
    // 2023-02-29 fails here, as 29 > 28.
    if (month < 1 || month > 12 || day < 1 || year < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    std::int64_t fraction = 0;
    // A bare date skips this block and keeps midnight; a zone can follow only a time.
    if (at < text.size()) {
        if (!Expect(text, at, 'T') || !Digits(text, at, 2, hour) || !Expect(text, at, ':') ||
            !Digits(text, at, 2, minute) || !Expect(text, at, ':') || !Digits(text, at, 2, second)) {
            return std::nullopt;
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        if (at < text.size() && text[at] == '.') {
            ++at;
            int digits = 0;
            // Stops after seven digits. An eighth is left unread, and the sign test further down
            // refuses it.
            for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7; ++at, ++digits) {
                fraction = fraction * 10 + (text[at] - '0');
            }
            if (digits == 0) return std::nullopt;
            // Pads to seven digits, which makes the fraction a number of ticks: ".25" is read as
            // 25 and grows to 2,500,000, a quarter of a second.
            for (int i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    const std::int64_t local = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    if (at == text.size()) return DateTime(local, DateTimeKind::Unspecified);
    if (text[at] == 'Z' && at + 1 == text.size()) return DateTime(local, DateTimeKind::Utc);
    if (text[at] != '+' && text[at] != '-') return std::nullopt;
    const int sign = text[at++] == '-' ? -1 : 1;
    int offsetHours = 0, offsetMinutes = 0;
    if (!Digits(text, at, 2, offsetHours)) return std::nullopt;
    if (at < text.size()) {
        // The result is ignored because the colon is optional: "+0530" and "+05:30" read the same.
        Expect(text, at, ':');
        if (!Digits(text, at, 2, offsetMinutes) || at != text.size()) return std::nullopt;
    }
    if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    // An offset tells how far local time is ahead of UTC, so it is subtracted: 10:00 at +02:00 is
    // 120 minutes back, 08:00 UTC.
    const std::int64_t utc = local - sign * (offsetHours * 60 + offsetMinutes) * kTicksPerMinute;
    // The offset can push a date at either end of the calendar out of range, as with
    // 0001-01-01T00:00:00+01:00, so this is tested before a DateTime is built.
    if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// Text the strict form refuses, such as a fraction of eight digits, still gets a second try with
// the general parser.
std::optional<base::DateTime> ParseDateText(std::string_view text) {
    if (auto iso = ParseIsoDate(text)) return iso;
    base::DateTime value;
    if (base::DateTime::TryParse(text, value, base::DateTimeStyles::RoundtripKind)) return value;
    return std::nullopt;
}

}  // namespace engine::json
