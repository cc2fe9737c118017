// Custom numeric formats, following the runtime's rules character by
// character: '0' and '#' digit places, the first '.', ',' as group separator
// (or, right before the point, as a divide-by-1000), '%' and U+2030 as
// scaling, "E+0"-style exponents, quoted literals, '\' escapes, and up to
// three ';'-separated sections (positive, negative, zero).

#include <string>
#include <string_view>

#include "base/NumberBuffer.h"

namespace base::detail {
namespace {

// Renders a number held as decimal digits and a scale, meaning 0.digits × 10^scale, through a
// custom format in two passes over one section. FindSection picks the section by sign or zero,
// ScanSection counts its placeholders, and AppendCustomFormat then scales and rounds the digits
// and walks the same section again to write them. Rounding has to come between the passes, since
// it needs the place counts and may turn the number into zero, which selects another section. Both
// passes must agree on what is a literal, a placeholder or an exponent, or the counted places no
// longer match the written ones.
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

bool IsPerMilleAt(std::string_view format, std::size_t i) { return format.substr(i, kPerMille.size()) == kPerMille; }

// A NUL ends the format just as its end does. Callers must have stepped over quotes and escapes
// first, because a ';' inside a literal would otherwise end the section.
bool InSection(std::string_view format, std::size_t src) {
    return src < format.size() && format[src] != '\0' && format[src] != ';';
}

// Past a quoted literal or an escaped character whose opening `ch` was just
// read; false when `ch` opens neither.
bool SkipLiteral(std::string_view format, std::size_t& src, char ch) {
    if (ch == '\'' || ch == '"') {
        // The increment sits in the comparison, so the closing quote is consumed too. An
        // unterminated quote runs to the end or to a NUL.
        while (src < format.size() && format[src] != '\0' && format[src++] != ch) {
        }
        return true;
    }
    if (ch == '\\') {
        if (src < format.size() && format[src] != '\0') ++src;
        return true;
    }
    return false;
}

// Start of the section for `section` (0 positive, 1 negative, 2 zero); 0
// when the format has no such section.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        if (SkipLiteral(format, src, ch)) continue;
        switch (ch) {
            case ';':
                if (--section != 0) break;
                // An empty section counts as absent: in "0;;z" a negative number falls back to
                // section 0, while zero gets "z".
                if (InSection(format, src)) return src;
                return 0;
            case '\0': return 0;
            default: break;
        }
    }
    return 0;
}

// What the placeholders of one section ask for.
struct SectionLayout {
    int digitCount = 0;
    // Counted in digit places; -1 means no point seen yet, and ScanSection replaces it before
    // returning.
    int decimalPos = -1;
    // The initial value stands for "no '0' seen" and exceeds any real position, so no leading
    // zeros are then forced.
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    // A power of ten added to the number's scale before rounding.
    int scaleAdjust = 0;
    bool scientific = false;
    bool thousandSeps = false;
};

// For "#,##0.00" this yields digitCount 6, decimalPos 4, firstDigit 3, lastDigit 6 and
// thousandSeps true.
SectionLayout ScanSection(std::string_view format, std::size_t src) {
    SectionLayout layout;
    int thousandPos = -1;
    int thousandCount = 0;
    while (InSection(format, src)) {
        const char ch = format[src++];
        switch (ch) {
            case '#': ++layout.digitCount; break;
            case '0':
                if (layout.firstDigit == 0x7FFFFFFF) layout.firstDigit = layout.digitCount;
                ++layout.digitCount;
                layout.lastDigit = layout.digitCount;
                break;
            case '.':
                if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
                break;
            case ',':
                if (layout.digitCount > 0 && layout.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        // Commas with no digit place between them form one run. Whether it scales
                        // or groups is known only once the point's position is, so the run is just
                        // counted here: "0,," ends with thousandCount 2 and scaleAdjust -6.
                        if (thousandPos == layout.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        // A place followed the earlier comma, so that one lay between digits and
                        // asks for grouping.
                        layout.thousandSeps = true;
                    }
                    thousandPos = layout.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%': layout.scaleAdjust += 2; break;
            case '\'':
            case '"':
            case '\\': SkipLiteral(format, src, ch); break;
            case 'E':
            case 'e':
                if ((src < format.size() && format[src] == '0') ||
                    (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                    // The first increment steps over the sign or the first zero already checked
                    // above.
                    while (++src < format.size() && format[src] == '0') {
                    }
                    layout.scientific = true;
                }
                break;
            default:
                if (IsPerMilleAt(format, src - 1)) {
                    layout.scaleAdjust += 3;
                    src += kPerMille.size() - 1;
                }
                break;
        }
    }
    if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
    if (thousandPos >= 0) {
        if (thousandPos == layout.decimalPos) {
            layout.scaleAdjust -= thousandCount * 3;  // "0," divides by 1000
        } else {
            layout.thousandSeps = true;
        }
    }
    return layout;
}

}  // namespace

void AppendCustomFormat(std::string& out, NumberBuffer& number, std::string_view format, const NumberFormatInfo& info) {
    const std::size_t start = out.size();
    std::size_t section = FindSection(format, number.count == 0 ? 2 : number.negative ? 1 : 0);
    SectionLayout layout;
    // Runs at most twice: a repeat happens only after rounding to zero, which leaves count 0 and
    // so takes the other branch.
    while (true) {
        layout = ScanSection(format, section);
        if (number.count != 0) {
            number.scale += layout.scaleAdjust;
            // The number of leading digits to keep. 1234.567 has scale 4, and "0.00" has 3 places
            // with the point after 1, so 4 + 3 - 1 = 6 digits stay: 1234.57.
            const int pos =
                layout.scientific ? layout.digitCount : number.scale + layout.digitCount - layout.decimalPos;
            RoundNumber(number, pos, false);
            if (number.count == 0) {
                // Rounded to zero: the zero section, when there is one, takes over.
                const std::size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            // Only floating-point numbers keep a negative zero.
            if (!number.isFloatingPoint) number.negative = false;
            number.scale = 0;
        }
        break;
    }

    const int decimalPos = layout.decimalPos;
    // From here both limits are counted from the point: '0' is forced in positions up to
    // firstDigit before it, and down to lastDigit (zero or negative) after it. "000.00" gives 3
    // and -2.
    const int firstDigit = layout.firstDigit < decimalPos ? decimalPos - layout.firstDigit : 0;
    const int lastDigit = layout.lastDigit > decimalPos ? decimalPos - layout.lastDigit : 0;
    bool scientific = layout.scientific;
    // digPos is the position of the next digit: 1 for units, 0 for the first decimal, negative
    // beyond.
    int digPos = scientific ? decimalPos : (number.scale > decimalPos ? number.scale : decimalPos);
    // Positive is the count of integer digits without a place of their own, negative the count of
    // places ahead of the first digit. 5 in "000" gives -2, hence "005".
    int adjust = scientific ? 0 : number.scale - decimalPos;

    // Group separators go after the digit at positions groupSize x k (counted
    // from the point) below the number of digits written, highest first.
    const int groupSize = info.groupSeparator.empty() ? 0 : info.groupSize;
    const bool thousandSeps = layout.thousandSeps && groupSize > 0;
    int nextGroup = 0;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        // Seven digits in groups of 3 give 2, so the first separator follows the digit at position
        // 2 × 3 + 1 = 7: 1,234,567.
        nextGroup = numDigits > 0 ? (numDigits - 1) / groupSize : 0;
    }
    const auto appendDigit = [&](char digit) {
        out.push_back(digit);
        // Relies on callers lowering digPos only after the digit is appended.
        if (thousandSeps && digPos > 1 && nextGroup > 0 && digPos == nextGroup * groupSize + 1) {
            out.append(info.groupSeparator);
            --nextGroup;
        }
    };

    // A separate negative section supplies its own marking, so the sign is added only for section
    // 0. Scale 0 is left to the end, where it is known whether anything was written.
    if (number.negative && section == 0 && number.scale != 0) out.append(info.negativeSign);

    bool decimalWritten = false;
    int cur = 0;
    std::size_t src = section;
    while (InSection(format, src)) {
        const char ch = format[src++];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than places: the first place takes them all.
            for (; adjust > 0; --adjust, --digPos) {
                // Rounding strips trailing zeros, so 1200 arrives as "12" with scale 4 and its
                // zeros are restored here.
                appendDigit(cur < number.count ? number.digits[cur++] : '0');
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char digit;
                if (adjust < 0) {
                    ++adjust;
                    digit = digPos <= firstDigit ? '0' : '\0';
                } else {
                    digit = cur < number.count ? number.digits[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (digit != '\0') appendDigit(digit);
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;  // a repeated point prints nothing
                // The separator needs a forced decimal or a remaining digit to follow it: 5 in
                // "0.##" prints "5".
                if (lastDigit < 0 || (decimalPos < layout.digitCount && cur < number.count)) {
                    out.append(info.decimalSeparator);
                    decimalWritten = true;
                }
                break;
            case '%': out.append(info.percentSymbol); break;
            case ',': break;
            case '\'':
            case '"':
                while (src < format.size() && format[src] != '\0' && format[src] != ch) {
                    out.push_back(format[src++]);
                }
                if (src < format.size() && format[src] != '\0') ++src;
                break;
            case '\\':
                if (src < format.size() && format[src] != '\0') out.push_back(format[src++]);
                break;
            case 'E':
            case 'e': {
                if (!scientific) {
                    out.push_back(ch);
                    if (src < format.size() && (format[src] == '+' || format[src] == '-')) {
                        out.push_back(format[src++]);
                    }
                    while (src < format.size() && format[src] == '0') out.push_back(format[src++]);
                    break;
                }
                bool positiveSign = false;
                int minDigits = 0;
                if (src < format.size() && format[src] == '0') {
                    ++minDigits;
                } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
                    positiveSign = true;
                } else if (!(src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0')) {
                    out.push_back(ch);
                    break;
                }
                while (++src < format.size() && format[src] == '0') ++minDigits;
                if (minDigits > 10) minDigits = 10;
                // 1234 in "0.00E+0" is rounded to 123 with scale 4, and 4 - 1 gives "1.23E+3".
                // Zero has no meaningful scale, so its exponent is set directly.
                const int exponent = number.count == 0 ? 0 : number.scale - decimalPos;
                AppendExponent(out, info, exponent, ch, minDigits, positiveSign);
                // Only the first exponent is expanded; later ones are copied as text.
                scientific = false;
                break;
            }
            default:
                if (IsPerMilleAt(format, src - 1)) {
                    out.append(info.perMilleSymbol);
                    src += kPerMille.size() - 1;
                } else {
                    out.push_back(ch);
                }
                break;
        }
    }

    // Covers values such as -0.5 and negative zero. If the section wrote nothing, as "#" does for
    // zero, no lone sign appears.
    if (number.negative && section == 0 && number.scale == 0 && out.size() > start) {
        out.insert(start, info.negativeSign);
    }
}

}  // namespace base::detail
