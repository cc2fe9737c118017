// DateTime::ToString: the invariant culture's standard formats and the
// custom format letters, as the runtime writes them.

#include <charconv>

#include "base/DateTime.h"
#include "base/DateTimeFormatInfo.h"
#include "base/Exceptions.h"

namespace base {
namespace {

// Writes a DateTime as text, appending to a string the caller owns. AppendTo chooses the route:
// the round-trip form is written field by field, a lone letter is looked up as a standard pattern,
// and a longer format is taken as custom. The last two end in AppendCustom, which walks the
// pattern and lets each letter append its field and say how many pattern characters it used. A bad
// format throws FormatException midway, so text already appended stays in the caller's string.
[[noreturn]] void ThrowInvalidFormat() { throw FormatException("Input string was not in a correct format."); }

// Pads with zeros on the left but never cuts: 7 with two digits gives "07", 2024 with two digits
// stays "2024". The zeros go before whatever to_chars wrote, so a negative value would get them
// before its minus sign; AppendOffset removes the sign first for that reason.
void AppendDigits(std::string& out, long long value, int minDigits) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const auto length = static_cast<int>(end - buffer);
    if (length < minDigits) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(buffer, end);
}

// "+hh:mm" style offsets; `style` 1 is "+h", 2 "+hh", 3 "+hh:mm".
void AppendOffset(std::string& out, TimeSpan offset, int style) {
    if (offset.Ticks() >= 0) {
        out.push_back('+');
    } else {
        out.push_back('-');
        offset = offset.Negate();
    }
    // Callers pass the length of a run of z as the style, so more than three act like three.
    AppendDigits(out, offset.Hours(), style <= 1 ? 1 : 2);
    if (style >= 3) {
        out.push_back(':');
        AppendDigits(out, offset.Minutes(), 2);
    }
}

void AppendCustom(std::string& out, const DateTime& value, std::string_view format);

// One quoted literal starting at format[pos]; returns its length with quotes.
int AppendQuoted(std::string& out, std::string_view format, std::size_t pos) {
    // A backslash takes the next character as it is, which is how the quote itself can appear
    // inside: 'a\'b' appends a'b and returns 6. The caller skips that many format characters, so
    // the count must include both quotes and any backslashes.
    const std::size_t begin = pos;
    const char quote = format[pos++];
    while (pos < format.size()) {
        const char ch = format[pos++];
        if (ch == quote) return static_cast<int>(pos - begin);
        if (ch == '\\') {
            if (pos >= format.size()) ThrowInvalidFormat();
            out.push_back(format[pos++]);
        } else {
            out.push_back(ch);
        }
    }
    throw FormatException(std::string("Cannot find a matching quote character for the character '") + quote + "'.");
}

void AppendCustom(std::string& out, const DateTime& value, std::string_view format) {
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // The number of format characters this round uses up. A case that reads more than one must
        // set it, or the loop reads the rest again as new letters.
        int length = 1;
        switch (ch) {
            case 'g':
                length = detail::RepeatCount(format, i);
                out.append("A.D.");
                break;
            case 'h': {
                length = detail::RepeatCount(format, i);
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int hour12 = value.Hour() % 12;
                AppendDigits(out, hour12 == 0 ? 12 : hour12, length >= 2 ? 2 : 1);
                break;
            }
            case 'H':
            case 'm':
            case 's':
                length = detail::RepeatCount(format, i);
                AppendDigits(out,
                             ch == 'H'   ? value.Hour()
                             : ch == 'm' ? value.Minute()
                                         : value.Second(),
                             length >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                length = detail::RepeatCount(format, i);
                // A tick is the seventh decimal of a second, so there is no eighth digit to write.
                if (length > 7) ThrowInvalidFormat();
                long long fraction = value.Ticks() % TimeSpan::TicksPerSecond;
                // Cuts off the digits not asked for, without rounding: 1234567 ticks under "fff"
                // is divided four times and leaves 123.
                for (int k = length; k < 7; ++k) fraction /= 10;
                int digits = length;
                if (ch == 'F') {
                    // F drops trailing zeros: 1200000 ticks under "FFF" becomes 120, then 12 with
                    // two digits. Testing digits first ends the loop when the fraction is zero.
                    while (digits > 0 && fraction % 10 == 0) {
                        fraction /= 10;
                        --digits;
                    }
                }
                // The digit count restores leading zeros, so 500000 ticks under "ff" gives "05".
                // Only F can reach zero digits, since f keeps its whole run.
                if (digits > 0) {
                    AppendDigits(out, fraction, digits);
                } else if (!out.empty() && out.back() == '.') {
                    out.pop_back();  // no fraction: no point before it either
                }
                break;
            }
            case 't':
                length = detail::RepeatCount(format, i);
                out.append(std::string_view(value.Hour() < 12 ? "AM" : "PM").substr(0, length == 1 ? 1 : 2));
                break;
            case 'd':
                length = detail::RepeatCount(format, i);
                if (length <= 2) {
                    AppendDigits(out, value.Day(), length);
                } else {
                    // The number indexes the name tables, which start at Sunday.
                    const auto day = static_cast<int>(value.DayOfWeek());
                    out.append(length == 3 ? detail::kAbbreviatedDayNames[day] : detail::kDayNames[day]);
                }
                break;
            case 'M':
                length = detail::RepeatCount(format, i);
                if (length <= 2) {
                    AppendDigits(out, value.Month(), length);
                } else {
                    const int month = value.Month() - 1;
                    out.append(length == 3 ? detail::kAbbreviatedMonthNames[month] : detail::kMonthNames[month]);
                }
                break;
            case 'y': {
                length = detail::RepeatCount(format, i);
                const int year = value.Year();
                if (length <= 2) {
                    // The year 2005 gives "5" for y and "05" for yy. Longer runs write the whole
                    // year, padded but never shortened.
                    AppendDigits(out, year % 100, length);
                } else {
                    AppendDigits(out, year, length);
                }
                break;
            }
            case 'z':
                length = detail::RepeatCount(format, i);
                AppendOffset(out, value.UtcOffset(), length);
                break;
            case 'K':
                // An unspecified kind writes nothing. K is not counted as a run, so "KK" writes
                // the zone twice.
                if (value.Kind() == DateTimeKind::Utc) {
                    out.push_back('Z');
                } else if (value.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, value.UtcOffset(), 3);
                }
                break;
            case ':':
            case '/':
                out.push_back(ch);  // the invariant separators
                break;
            case '\'':
            case '"': length = AppendQuoted(out, format, i); break;
            case '%':
                // "%d": the one letter as a custom format, not a standard one.
                if (i + 1 >= format.size() || format[i + 1] == '%') ThrowInvalidFormat();
                // The nested call sees just one character, so a quote or backslash after the
                // percent sign throws: what has to follow it is outside the view.
                AppendCustom(out, value, format.substr(i + 1, 1));
                length = 2;
                break;
            case '\\':
                if (i + 1 >= format.size()) ThrowInvalidFormat();
                out.push_back(format[i + 1]);
                length = 2;
                break;
            // The point in "ss.FFF" is copied here, and the F case later looks for it at the end
            // of the output.
            default: out.push_back(ch); break;
        }
        i += static_cast<std::size_t>(length);
    }
}

}  // namespace

std::string DateTime::ToString(std::string_view format) const {
    std::string text;
    AppendTo(text, format);
    return text;
}

void DateTime::AppendTo(std::string& out, std::string_view format) const {
    if (format == "O" || format == "o") {
        // The round-trip form is the JSON writers' and logs': written directly.
        AppendDigits(out, Year(), 4);
        out.push_back('-');
        AppendDigits(out, Month(), 2);
        out.push_back('-');
        AppendDigits(out, Day(), 2);
        out.push_back('T');
        AppendDigits(out, Hour(), 2);
        out.push_back(':');
        AppendDigits(out, Minute(), 2);
        out.push_back(':');
        AppendDigits(out, Second(), 2);
        out.push_back('.');
        // Always seven digits, so a whole second ends in ".0000000" and texts of one kind line up.
        AppendDigits(out, Ticks() % TimeSpan::TicksPerSecond, 7);
        if (Kind() == DateTimeKind::Utc) {
            out.push_back('Z');
        } else if (Kind() == DateTimeKind::Local) {
            AppendOffset(out, UtcOffset(), 3);
        }
        return;
    }
    // "G" has one character, so it goes on to the lookup below rather than the custom branch.
    if (format.empty()) format = "G";
    if (format.size() > 1) {
        AppendCustom(out, *this, format);
        return;
    }
    const std::string_view pattern = detail::StandardDateTimePattern(format[0]);
    if (pattern.empty()) ThrowInvalidFormat();
    // The "U" pattern has no zone in it, so the value itself is converted. The "GMT" of "R" and
    // the "Z" of "u" are quoted text in their patterns: the value is written unconverted, and a
    // caller wanting true UTC converts it first.
    AppendCustom(out, format[0] == 'U' ? ToUniversalTime() : *this, pattern);
}

}  // namespace base
