// DateTime::Parse and ParseExact: the runtime's rules for the formats
// DateTime::ToString writes, and for the ISO 8601 texts of JSON.

#include <string>

#include "base/DateTime.h"
#include "base/DateTimeFormatInfo.h"
#include "base/Exceptions.h"
#include "base/LocalTimeZone.h"

namespace base {
namespace {

// Reads text into a DateTime, either by a given format or by the general date and time forms. Both
// routes move a Cursor through the text, collect what it says in a Fields, and require that
// nothing is left over. Complete then fills in missing date parts, checks the ranges and applies
// the zone and the styles. Problems in the text travel back as a Failure value, which Parse and
// ParseExact turn into a FormatException and the Try methods into false.
bool Has(DateTimeStyles styles, DateTimeStyles flag) { return (styles & flag) != DateTimeStyles::None; }

// Covers the space and the ASCII controls from tab to carriage return; no other Unicode space
// counts.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ASCII only and independent of the process locale, which is enough for the English names and
// marks it is used on.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Throws instead of returning a Failure, because a bad set of styles is the caller's mistake and
// not the text's. The Try methods therefore throw for it as well.
void ValidateStyles(DateTimeStyles styles) {
    if ((static_cast<unsigned>(styles) & ~255u) != 0) {
        throw ArgumentException("An undefined DateTimeStyles value is being used.", "style");
    }
    if (Has(styles, DateTimeStyles::AssumeLocal) && Has(styles, DateTimeStyles::AssumeUniversal)) {
        throw ArgumentException("The DateTimeStyles values AssumeLocal and AssumeUniversal cannot be used together.",
                                "style");
    }
    if (Has(styles, DateTimeStyles::RoundtripKind) &&
        Has(styles,
            DateTimeStyles::AssumeLocal | DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal)) {
        throw ArgumentException(
            "The DateTimeStyles value RoundtripKind cannot be used with the values AssumeLocal, AssumeUniversal "
            "or AdjustToUniversal.",
            "style");
    }
}

// Kept as a value so that the Try methods can fail without an exception. Throw picks the message
// for each one.
enum class Failure { None, BadDateTime, BadDayOfWeek, OffsetOutOfRange, DateOutOfRange, BadFormatSpecifier };

// What a text said; -1 where it said nothing.
struct Fields {
    // The -1 is what Complete replaces with a default. A year read as 0000 is not replaced and
    // fails the range check there.
    int year = -1;
    // Set when the year was written short; Complete then picks the century.
    bool twoDigitYear = false;
    int month = -1;
    int day = -1;
    // Counts from Sunday as 0. It never selects a date, it is only compared with the finished one.
    int dayOfWeek = -1;
    // The time parts start at 0 rather than -1, so a date alone means midnight.
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;  // ticks
    int timeMark = 0;           // 0 none, 1 AM, 2 PM
    // A numeric offset sets hasZone alone, while Z sets zoneIsUtc too. The difference matters only
    // under RoundtripKind.
    bool hasZone = false;
    bool zoneIsUtc = false;
    // Positive where the local clock is ahead of UTC, so Complete subtracts it to get UTC.
    std::int64_t offset = 0;  // ticks
};

// A reading position over text it does not own, so the text must outlive it. Match,
// MatchIgnoreCase and Name stay put when they fail. Digits, Fraction and Offset may have moved by
// then, so a caller that wants to try another reading must save Position and Reset to it.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    std::size_t Position() const { return pos_; }
    void Reset(std::size_t pos) { pos_ = pos; }

    bool Match(char c) {
        // Peek gives a null character at the end, so without the AtEnd test a search for that
        // character would succeed there and step past the text.
        if (Peek() != c || AtEnd()) return false;
        ++pos_;
        return true;
    }
    bool MatchIgnoreCase(std::string_view word) {
        // The position never passes the end of the text, so this subtraction cannot wrap around.
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (Lower(text_[pos_ + i]) != Lower(word[i])) return false;
        }
        pos_ += word.size();
        return true;
    }
    void SkipWhite() {
        while (!AtEnd() && IsWhite(text_[pos_])) ++pos_;
    }
    // Between minDigits and maxDigits decimal digits.
    bool Digits(int minDigits, int maxDigits, int& value) {
        // Stops at maxDigits even if more digits follow, which lets "yyyyMMdd" split 20240305 into
        // 2024, 03 and 05.
        int count = 0;
        value = 0;
        while (count < maxDigits && !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
    // Fraction digits as ticks: up to seven count, an eighth rounds, more are ignored.
    bool Fraction(int minDigits, int maxDigits, std::int64_t& ticks) {
        int count = 0;
        ticks = 0;
        bool roundUp = false;
        while (count < maxDigits && !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            const int digit = text_[pos_++] - '0';
            if (count < 7) {
                ticks = ticks * 10 + digit;
            } else if (count == 7) {
                roundUp = digit >= 5;
            }
            ++count;
        }
        // Scales a short fraction up to ticks: ".5" reads 5 and is multiplied six times to
        // 5000000.
        for (int i = count; i < 7; ++i) ticks *= 10;
        // Rounding can give a full second: ".99999995" becomes 10000000 ticks. Complete adds the
        // fraction to the finished time, so the carry reaches minutes, days and years.
        if (roundUp) ++ticks;
        return count >= minDigits;
    }
    // [+-]hh[[:]mm]; hoursOnly reads the hours alone (1 or 2 digits when shortHours).
    bool Offset(std::int64_t& offset, bool hoursOnly, bool shortHours) {
        // Remembered apart from the hours, because "-00:30" has no hour that could carry the sign.
        const bool negative = Peek() == '-';
        if (!Match('+') && !Match('-')) return false;
        int hours = 0;
        int minutes = 0;
        if (!Digits(shortHours ? 1 : 2, 2, hours)) return false;
        if (!hoursOnly) {
            const bool colon = Match(':');
            // "+02" is complete without minutes, but a colon must be followed by two digits.
            if (!Digits(2, 2, minutes)) {
                if (colon) return false;
                minutes = 0;
            }
        }
        if (minutes > 59) return false;
        // The sign covers hours and minutes together: "-05:30" is minus 330 minutes. Hours up to
        // 99 get through here; Complete enforces the limit of 14.
        offset = (std::int64_t{hours} * 60 + minutes) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
        return true;
    }
    // Returns the index of the name, so the order of the table gives the month or weekday number.
    int Name(const std::string_view* names, int count) {
        for (int i = 0; i < count; ++i) {
            if (MatchIgnoreCase(names[i])) return i;
        }
        return -1;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Reads `text` by a custom format. Sets `fields`; false when they differ.
bool ReadByFormat(Cursor& text, std::string_view format, DateTimeStyles styles, Fields& fields) {
    // The counterpart of AppendCustom: the same letters, each consuming text instead of writing
    // it. When it returns false, the cursor and the fields may be partly changed, so callers give
    // up rather than continue.
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        // Starts as the whole run of the letter. Cases that handle one character at a time set it
        // back to 1, or repeated literals in the format would be skipped unmatched.
        int length = detail::RepeatCount(format, i);
        int value = 0;
        switch (ch) {
            case 'y':
                // One or two letters accept a short year; a longer run needs exactly as many
                // digits as it has letters.
                if (length <= 2) {
                    if (!text.Digits(length, 2, value)) return false;
                    fields.twoDigitYear = true;
                } else if (!text.Digits(length, length, value)) {
                    return false;
                }
                fields.year = value;
                break;
            case 'M':
                if (length <= 2) {
                    if (!text.Digits(length, 2, fields.month)) return false;
                } else {
                    value = text.Name(length == 3 ? detail::kAbbreviatedMonthNames : detail::kMonthNames, 12);
                    if (value < 0) return false;
                    fields.month = value + 1;
                }
                break;
            case 'd':
                if (length <= 2) {
                    if (!text.Digits(length, 2, fields.day)) return false;
                } else {
                    fields.dayOfWeek = text.Name(length == 3 ? detail::kAbbreviatedDayNames : detail::kDayNames, 7);
                    if (fields.dayOfWeek < 0) return false;
                }
                break;
            case 'h':
            case 'H':
            case 'm':
            case 's': {
                // Both h and H fill the same hour. The AM or PM mark may come before or after it,
                // so Complete combines the two.
                int& target = ch == 'm' ? fields.minute : ch == 's' ? fields.second : fields.hour;
                if (!text.Digits(length >= 2 ? 2 : 1, 2, target)) return false;
                if (ch == 'h' && target > 12) return false;
                break;
            }
            case 'f':
            case 'F':
                // A run of f needs exactly that many digits, while F takes up to that many: "12"
                // fails "fff" but reads as 1200000 ticks under "FFF".
                if (length > 7 || !text.Fraction(ch == 'f' ? length : 0, length, fields.fraction)) return false;
                break;
            case 't':
                if (length == 1) {
                    const char mark = Lower(text.Peek());
                    if (mark != 'a' && mark != 'p') return false;
                    // Steps over the letter in whichever case it was written.
                    text.Match(text.Peek());
                    fields.timeMark = mark == 'a' ? 1 : 2;
                } else if (text.MatchIgnoreCase("AM")) {
                    fields.timeMark = 1;
                } else if (text.MatchIgnoreCase("PM")) {
                    fields.timeMark = 2;
                } else {
                    return false;
                }
                break;
            case 'z':
                if (!text.Offset(fields.offset, length < 3, length == 1)) return false;
                fields.hasZone = true;
                break;
            case 'K':
                length = 1;
                // Having no zone here is fine, since K writes none for an unspecified kind.
                if (text.Match('Z')) {
                    fields.hasZone = fields.zoneIsUtc = true;
                } else if (text.Peek() == '+' || text.Peek() == '-') {
                    if (!text.Offset(fields.offset, false, false)) return false;
                    fields.hasZone = true;
                }
                break;
            case '\'':
            case '"': {
                std::size_t end = i + 1;
                for (; end < format.size() && format[end] != ch; ++end) {
                    if (format[end] == '\\' && end + 1 < format.size()) ++end;
                    if (!text.Match(format[end])) return false;
                }
                if (end >= format.size()) return false;
                // Counts both quotes, so 'GMT' in a format is 5 long though it matches three
                // characters of text.
                length = static_cast<int>(end + 1 - i);
                break;
            }
            case '%':
                if (i + 1 >= format.size() || format[i + 1] == '%') return false;
                // Works on the same cursor and fields, so reading goes on from where the nested
                // call stopped.
                if (!ReadByFormat(text, format.substr(i + 1, 1), styles, fields)) return false;
                length = 2;
                break;
            case '\\':
                if (i + 1 >= format.size() || !text.Match(format[i + 1])) return false;
                length = 2;
                break;
            case '.':
                length = 1;
                if (!text.Match('.')) {
                    // "ss.FFF" also reads a time without a fraction.
                    if (i + 1 >= format.size() || format[i + 1] != 'F') return false;
                    // With the point missing, the F letters after it are skipped too: for ".FFF"
                    // the length becomes 4. If the point is there, the F run is read in the next
                    // round.
                    length += detail::RepeatCount(format, i + 1);
                }
                break;
            default:
                length = 1;
                // A white space character in the format then matches any amount in the text, even
                // none. Extra white space where the format has none still fails.
                if (IsWhite(ch) && Has(styles, DateTimeStyles::AllowInnerWhite)) {
                    text.SkipWhite();
                } else if (!text.Match(ch)) {
                    return false;
                }
                break;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// [T| ]H[H]:mm[:ss[.f...]] [AM|PM]
bool ReadTime(Cursor& text, Fields& fields) {
    if (!text.Digits(1, 2, fields.hour) || !text.Match(':') || !text.Digits(2, 2, fields.minute)) return false;
    if (text.Match(':')) {
        if (!text.Digits(2, 2, fields.second)) return false;
        // A point must be followed by a digit. The high maximum lets long fractions be read,
        // though digits past the eighth change nothing.
        if (text.Match('.') && !text.Fraction(1, 1000, fields.fraction)) return false;
    }
    // The white space is handed back when no mark follows it, because it may belong before a zone.
    const std::size_t beforeMark = text.Position();
    text.SkipWhite();
    if (text.MatchIgnoreCase("AM")) {
        fields.timeMark = 1;
    } else if (text.MatchIgnoreCase("PM")) {
        fields.timeMark = 2;
    } else {
        text.Reset(beforeMark);
    }
    return true;
}

// Z, GMT, UTC or an offset, maybe after a space; nothing is fine too.
bool ReadZone(Cursor& text, Fields& fields) {
    const std::size_t start = text.Position();
    text.SkipWhite();
    if (text.Match('Z') || text.MatchIgnoreCase("GMT") || text.MatchIgnoreCase("UTC")) {
        fields.hasZone = fields.zoneIsUtc = true;
        fields.offset = 0;
        if (text.Peek() != '+' && text.Peek() != '-') return true;
        fields.zoneIsUtc = false;  // "GMT+02:00"
    }
    if (text.Peek() == '+' || text.Peek() == '-') {
        if (!text.Offset(fields.offset, false, false)) return false;
        fields.hasZone = true;
        return true;
    }
    // Not finding a zone is no failure. The caller's check for leftover text decides whether what
    // stands here is an error.
    if (!fields.hasZone) text.Reset(start);
    return true;
}

// The general forms: ISO 8601 dates with an optional time and zone, the
// invariant month/day/year form, or a time alone.
bool ReadGeneral(Cursor& text, Fields& fields) {
    int first = 0;
    const std::size_t start = text.Position();
    const bool gotFirst = text.Digits(1, 4, first);
    // The count of digits, not the value, tells a leading year from a month: "0024-03-05" is the
    // year 24, while "3/5/2024" starts with a month.
    const int firstDigits = static_cast<int>(text.Position() - start);
    if (gotFirst && (text.Peek() == '-' || text.Peek() == '/' || text.Peek() == '.')) {
        const char separator = text.Peek();
        text.Match(separator);
        int second = 0;
        int third = 0;
        // Both separators must be the same, so "2024-03/05" fails.
        if (!text.Digits(1, 2, second) || !text.Match(separator) || !text.Digits(1, 4, third)) return false;
        if (firstDigits == 4) {
            fields.year = first;
            fields.month = second;
            fields.day = third;
        } else if (separator == '-') {
            // Dashes are accepted only with the year first, so "03-05-2024" is refused rather than
            // guessed at.
            return false;
        } else {
            fields.month = first;  // the invariant culture writes month first
            fields.day = second;
            fields.year = third;
            fields.twoDigitYear = third < 100;
        }
        if (text.AtEnd()) return true;
        const std::size_t beforeTime = text.Position();
        if (!text.Match('T')) text.SkipWhite();
        // With neither a T nor white space, a zone may directly follow the date, as in
        // "2024-03-05Z".
        if (text.Position() == beforeTime) return ReadZone(text, fields);
        if (!ReadTime(text, fields)) return false;
        return ReadZone(text, fields);
    }
    // The number was not the start of a date, so go back and read it again as an hour, as in
    // "14:30".
    text.Reset(start);
    return ReadTime(text, fields) && ReadZone(text, fields);
}

// The order matters: defaults, century and AM or PM come before the range check, and the range
// check before any DateTime is built. After that only the zone is left to settle. The result is
// assigned only when None is returned.
Failure Complete(Fields& fields, DateTimeStyles styles, DateTime& result) {
    // Missing date parts: today, or 0001-01-01 with NoCurrentDateDefault.
    if (fields.year == -1 || fields.month == -1 || fields.day == -1) {
        if (fields.month == -1 && fields.day == -1) {
            if (fields.year == -1) {
                if (Has(styles, DateTimeStyles::NoCurrentDateDefault)) {
                    fields.year = fields.month = fields.day = 1;
                } else {
                    // Read once, so that year, month and day come from the same moment even around
                    // midnight.
                    const DateTime now = DateTime::Now();
                    fields.year = now.Year();
                    fields.month = now.Month();
                    fields.day = now.Day();
                }
            } else {
                fields.month = fields.day = 1;
            }
        } else {
            // A month and day without a year fall in the current year; a year and month without a
            // day mean the first of that month.
            if (fields.year == -1) fields.year = DateTime::Now().Year();
            if (fields.month == -1) fields.month = 1;
            if (fields.day == -1) fields.day = 1;
        }
    }
    // Short years up to 29 fall in the 2000s and the others in the 1900s: 29 is 2029, 30 is 1930.
    if (fields.twoDigitYear && fields.year < 100) fields.year += fields.year <= 29 ? 2000 : 1900;
    // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13.
    if (fields.timeMark == 1 && fields.hour == 12) fields.hour = 0;
    if (fields.timeMark == 2 && fields.hour < 12) fields.hour += 12;
    // The month is checked before DaysInMonth is called with it. Hour 24 and second 60 are
    // refused.
    if (fields.year < 1 || fields.year > 9999 || fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > DateTime::DaysInMonth(fields.year, fields.month) || fields.hour > 23 || fields.minute > 59 ||
        fields.second > 59) {
        return Failure::BadDateTime;
    }
    const std::int64_t wholeSeconds =
        DateTime(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second).Ticks();
    if (fields.fraction > DateTime::MaxTicks - wholeSeconds) return Failure::BadDateTime;  // rounded past the end
    const DateTime parsed(wholeSeconds + fields.fraction);
    // Compared after the fraction is added, so a time rounded up past midnight is held against the
    // next day's name.
    if (fields.dayOfWeek >= 0 && static_cast<int>(parsed.DayOfWeek()) != fields.dayOfWeek) return Failure::BadDayOfWeek;

    std::int64_t ticks = parsed.Ticks();
    if (fields.offset < -14 * TimeSpan::TicksPerHour || fields.offset > 14 * TimeSpan::TicksPerHour) {
        return Failure::OffsetOutOfRange;
    }
    // Where the text named no zone, the Assume styles may give one.
    if (!fields.hasZone) {
        if (Has(styles, DateTimeStyles::AssumeLocal)) {
            // The clock time already is the wanted local time, so only the kind is set. With
            // AdjustToUniversal the local offset is used as if the text had named it, and the
            // subtraction further down gives UTC.
            if (!Has(styles, DateTimeStyles::AdjustToUniversal)) {
                result = DateTime::SpecifyKind(parsed, DateTimeKind::Local);
                return Failure::None;
            }
            fields.hasZone = true;
            fields.offset = detail::OffsetOfLocal(ticks, false).ticks;
        } else if (Has(styles, DateTimeStyles::AssumeUniversal)) {
            // The clock time already is UTC here. Without AdjustToUniversal it gets a zero offset
            // and is turned into local time below.
            if (Has(styles, DateTimeStyles::AdjustToUniversal)) {
                result = DateTime::SpecifyKind(parsed, DateTimeKind::Utc);
                return Failure::None;
            }
            fields.hasZone = true;
            fields.offset = 0;
        } else {
            result = parsed;
            return Failure::None;
        }
    }
    // Only a zone marked as UTC keeps its clock time. "+00:00" does not set that mark and becomes
    // local time like other offsets.
    if (Has(styles, DateTimeStyles::RoundtripKind) && fields.zoneIsUtc) {
        result = DateTime::SpecifyKind(parsed, DateTimeKind::Utc);
        return Failure::None;
    }
    // From here ticks is UTC: 12:00 with +02:00 becomes 10:00. It can now lie outside the range a
    // DateTime can hold.
    ticks -= fields.offset;
    if (Has(styles, DateTimeStyles::AdjustToUniversal)) {
        // 0001-01-01T00:30+01:00 gives minus 30 minutes and becomes 23:30 of that same day. One
        // day is enough, since the offset is at most 14 hours.
        if (ticks < 0) ticks += TimeSpan::TicksPerDay;  // as the runtime does
        if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return Failure::DateOutOfRange;
        result = DateTime(ticks, DateTimeKind::Utc);
        return Failure::None;
    }
    if (ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks) {
        result = DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
        return Failure::None;
    }
    // UTC is out of range, but the local time may not be. With a local offset of +02:00, the minus
    // 30 minutes of 0001-01-01T00:30+01:00 becomes 01:30. The offset is looked up by the clock
    // time read, as no valid UTC time exists to ask with.
    ticks += detail::OffsetOfLocal(parsed.Ticks(), false).ticks;
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return Failure::DateOutOfRange;
    result = DateTime::SpecifyKind(DateTime(ticks), DateTimeKind::Local);
    return Failure::None;
}

Failure ParseByFormat(std::string_view text, std::string_view format, DateTimeStyles styles, DateTime& result) {
    ValidateStyles(styles);
    if (format.empty()) return Failure::BadFormatSpecifier;
    Fields fields;
    // One character is always a standard format here, as in AppendTo; a single custom letter has
    // to be written like "%d".
    if (format.size() == 1) {
        const char letter = format[0];
        format = detail::StandardDateTimePattern(letter);
        if (format.empty()) return Failure::BadFormatSpecifier;
        // "U" is written in UTC; "u" and "R" only spell a zone, which the
        // runtime reads for DateTimeOffset alone.
        if (letter == 'U') fields.hasZone = fields.zoneIsUtc = true;
    }
    Cursor cursor(text);
    // White space around the text is an error unless the styles allow it, unlike in ParseGeneral.
    if (Has(styles, DateTimeStyles::AllowLeadingWhite)) cursor.SkipWhite();
    if (!ReadByFormat(cursor, format, styles, fields)) return Failure::BadDateTime;
    if (Has(styles, DateTimeStyles::AllowTrailingWhite)) cursor.SkipWhite();
    if (!cursor.AtEnd()) return Failure::BadDateTime;
    return Complete(fields, styles, result);
}

Failure ParseGeneral(std::string_view text, DateTimeStyles styles, DateTime& result) {
    ValidateStyles(styles);
    Cursor cursor(text);
    // Outer white space is skipped whatever the styles say.
    cursor.SkipWhite();
    Fields fields;
    if (!ReadGeneral(cursor, fields)) return Failure::BadDateTime;
    cursor.SkipWhite();
    if (!cursor.AtEnd()) return Failure::BadDateTime;
    return Complete(fields, styles, result);
}

// before + text + after, built by appending (g++ 12 misreads operator+ chains at -O3).
std::string Message(std::string_view before, std::string_view text, std::string_view after) {
    std::string message;
    message.reserve(before.size() + text.size() + after.size());
    message.append(before).append(text).append(after);
    return message;
}

// Must not be called with None: the default branch would report it as unrecognized text.
[[noreturn]] void Throw(Failure failure, std::string_view text) {
    switch (failure) {
        case Failure::BadFormatSpecifier: throw FormatException("Format specifier was invalid.");
        case Failure::OffsetOutOfRange:
            throw FormatException("The time zone offset must be within plus or minus 14 hours.");
        case Failure::DateOutOfRange:
            throw FormatException(
                Message("The UTC representation of the date '", text, "' falls outside the year range 1-9999."));
        case Failure::BadDayOfWeek:
            throw FormatException(Message(
                "String '", text, "' was not recognized as a valid DateTime because the day of week was incorrect."));
        default: throw FormatException(Message("String '", text, "' was not recognized as a valid DateTime."));
    }
}

}  // namespace

DateTime DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    DateTime result;
    const Failure failure = ParseGeneral(text, styles, result);
    if (failure != Failure::None) Throw(failure, text);
    return result;
}

bool DateTime::TryParse(std::string_view text, DateTime& result, DateTimeStyles styles) {
    // Reset first, so the caller finds a default DateTime after a failure and not an old value.
    result = DateTime();
    DateTime value;
    if (ParseGeneral(text, styles, value) != Failure::None) return false;
    result = value;
    return true;
}

// A malformed custom format, such as one with an unclosed quote, is reported as text that did not
// match. The format specifier message is for an empty format or an unknown single letter.
DateTime DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    DateTime result;
    const Failure failure = ParseByFormat(text, format, styles, result);
    if (failure != Failure::None) Throw(failure, text);
    return result;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& result, DateTimeStyles styles) {
    result = DateTime();
    DateTime value;
    // A bad format gives false here just as unreadable text does.
    if (ParseByFormat(text, format, styles, value) != Failure::None) return false;
    result = value;
    return true;
}

}  // namespace base
