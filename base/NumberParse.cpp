/*
 * Reads text as an integer's bit pattern or a floating-point value, guided by style flags and a
 * culture's symbols. Both routes check the styles first, which throws for an unusable set; bad
 * text comes back as a status, and the output is written only with Ok. Decimal integers pass
 * through ScanNumber, which fills a ScannedNumber with digits and a scale, and are then summed
 * with overflow checks, while hexadecimal has its own reader. Floating-point text tries
 * ParseCommonForm, then ScanNumber, and ParseSymbol only when the grammar finds no number.
 */
#include "base/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <fast_float/fast_float.h>

#include "base/Exceptions.h"
#include "base/NumberChars.h"

namespace base::detail {
namespace {

// True when at least one bit of `flag` is set, so pass single flags: a combination would not be
// tested as a whole.
bool Has(NumberStyles styles, NumberStyles flag) { return (styles & flag) != NumberStyles::None; }

// Space and the control characters 9 to 13. NUL is not white space here; trailing NULs are
// accepted separately.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for any other character doubles as the loop end in ParseHex.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The runtime accepts trailing NUL characters after a number.
bool OnlyNulsFrom(std::string_view text, std::size_t p) {
    for (; p < text.size(); ++p) {
        if (text[p] != '\0') return false;
    }
    return true;
}

void ValidateStyles(NumberStyles styles, bool floating) {
    // 1023 is the sum of the ten single-bit flags, so any higher bit is undefined.
    if ((static_cast<unsigned>(styles) & ~1023u) != 0) {
        throw ArgumentException("An undefined NumberStyles value is being used.", "style");
    }
    if (!Has(styles, NumberStyles::AllowHexSpecifier)) return;
    if (floating) {
        throw ArgumentException("The number style AllowHexSpecifier is not supported on floating point data types.",
                                "style");
    }
    // HexNumber is 515 = 512 + 2 + 1, which leaves only the two white space flags to combine with;
    // adding AllowLeadingSign, for example, throws.
    if ((static_cast<unsigned>(styles) & ~static_cast<unsigned>(NumberStyles::HexNumber)) != 0) {
        throw ArgumentException(
            "With the AllowHexSpecifier bit set in the enum bit field, the only other valid bits "
            "that can be combined into the enum value must be a subset of those in HexNumber.",
            "style");
    }
}

// A number as the grammar found it: value = 0.d1d2...dn x 10^scale.
struct ScannedNumber {
    // Must be at least the largest `maxDigits` passed to ScanNumber (768 for double), which does
    // not check this bound itself.
    static constexpr int Capacity = 800;
    char digits[Capacity] = {};
    // For integers this stops at the last non-zero digit: "1200" gives count 2 and scale 4.
    int count = 0;
    // Goes negative for small fractions: "0.00123" gives digits 123 and scale -2.
    int scale = 0;
    bool negative = false;
    bool nonZeroTail = false;  // significant digits beyond the kept ones
};

// The runtime's number grammar for `styles`. Keeps up to `maxDigits`
// significant digits; integers keep no trailing zeros.
bool ScanNumber(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, int maxDigits, bool isInteger,
                ScannedNumber& number) {
    constexpr int StateSign = 1, StateParens = 2, StateDigits = 4, StateNonZero = 8, StateDecimal = 16,
                  StateCurrency = 32;
    const std::size_t end = text.size();
    // Reading past the end gives NUL, which ends the scanning loops without separate bounds
    // checks.
    const auto at = [&](std::size_t i) { return i < end ? text[i] : '\0'; };
    // Position after `symbol` when it starts at p, else 0.
    const auto match = [&](std::size_t p, std::string_view symbol) -> std::size_t {
        // An empty symbol has to be refused: it would match without advancing, and the `p = next -
        // 1` steps below would loop forever. A real match ends at 1 or later, so 0 is free to mean
        // none.
        if (symbol.empty() || text.substr(p < end ? p : end, symbol.size()) != symbol) return 0;
        return p + symbol.size();
    };
    std::string_view currency =
        Has(styles, NumberStyles::AllowCurrencySymbol) ? info.currencySymbol : std::string_view{};
    int state = 0;
    std::size_t p = 0;
    std::size_t next = 0;
    char ch = at(p);
    while (true) {
        // White space after a sign is not skipped: "- 1" is not a number.
        if (!IsWhite(ch) || !Has(styles, NumberStyles::AllowLeadingWhite) ||
            ((state & StateSign) != 0 && (state & StateCurrency) == 0)) {
            // The assignment to `negative` sits inside the condition so that it runs only once the
            // negative sign has matched.
            if (Has(styles, NumberStyles::AllowLeadingSign) && (state & StateSign) == 0 &&
                ((next = match(p, info.positiveSign)) != 0 ||
                 ((next = match(p, info.negativeSign)) != 0 && (number.negative = true)))) {
                state |= StateSign;
                // One short of the symbol's end, because the shared `++p` at the bottom of the
                // loop takes the last step.
                p = next - 1;
            } else if (ch == '(' && Has(styles, NumberStyles::AllowParentheses) && (state & StateSign) == 0) {
                state |= StateSign | StateParens;
                number.negative = true;
            } else if ((next = match(p, currency)) != 0) {
                // Also lets white space follow a sign again, so a minus, the currency symbol and a
                // space may precede the digits. Emptying `currency` keeps the symbol from matching
                // twice, here or after the number.
                state |= StateCurrency;
                currency = {};
                p = next - 1;
            } else {
                break;
            }
        }
        ch = at(++p);
    }

    int kept = 0;
    while (true) {
        if (IsDigit(ch)) {
            state |= StateDigits;
            // Leading zeros are not stored. "007.50" stores 7, 5 and 0 with scale 1.
            if (ch != '0' || (state & StateNonZero) != 0) {
                if (kept < maxDigits) {
                    number.digits[kept++] = ch;
                    // An integer's zero is stored but counted only when a non-zero digit follows:
                    // "1050" moves count through 1, 1, 3, 3.
                    if (ch != '0' || !isInteger) number.count = kept;
                } else if (ch != '0') {
                    number.nonZeroTail = true;
                }
                // Every integer digit from the first non-zero one raises the scale, even one too
                // many to keep, so the magnitude stays right.
                if ((state & StateDecimal) == 0) ++number.scale;
                state |= StateNonZero;
            } else if ((state & StateDecimal) != 0) {
                // A zero between the point and the first non-zero digit moves the value down:
                // "0.05" ends as 0.5 x 10^-1.
                --number.scale;
            }
        } else if (Has(styles, NumberStyles::AllowDecimalPoint) && (state & StateDecimal) == 0 &&
                   (next = match(p, info.decimalSeparator)) != 0) {
            state |= StateDecimal;
            p = next - 1;
        } else if (Has(styles, NumberStyles::AllowThousands) && (state & StateDigits) != 0 &&
                   (state & StateDecimal) == 0 && (next = match(p, info.groupSeparator)) != 0) {
            // Group sizes are not checked, so "1,2,,3" reads as 123.
            p = next - 1;
        } else {
            break;
        }
        ch = at(++p);
    }
    // A sign, symbol or point alone is not a number. For floating-point text this failure is what
    // leads on to the words such as "NaN".
    if ((state & StateDigits) == 0) return false;

    if ((ch == 'E' || ch == 'e') && Has(styles, NumberStyles::AllowExponent)) {
        const std::size_t beforeExponent = p;
        ch = at(++p);
        bool negativeExponent = false;
        if ((next = match(p, info.positiveSign)) != 0) {
            ch = at(p = next);
        } else if ((next = match(p, info.negativeSign)) != 0) {
            ch = at(p = next);
            negativeExponent = true;
        }
        if (IsDigit(ch)) {
            int exponent = 0;
            do {
                exponent = exponent * 10 + (ch - '0');
                ch = at(++p);
                // Pinning the exponent at 9999 and skipping its remaining digits keeps `exponent`
                // from overflowing an int on long digit runs.
                if (exponent > 1000) {
                    exponent = 9999;
                    while (IsDigit(ch)) ch = at(++p);
                }
            } while (IsDigit(ch));
            // "1.5e3" has scale 1 from its integer part and ends with 4, that is 0.15 x 10^4.
            number.scale += negativeExponent ? -exponent : exponent;
        } else {
            // The "e" is then left to the trailing loop, where only a currency symbol starting
            // with it could still accept it.
            p = beforeExponent;  // a lone "e" is not part of the number
            ch = at(p);
        }
    }

    while (true) {
        if (!IsWhite(ch) || !Has(styles, NumberStyles::AllowTrailingWhite)) {
            // An opening parenthesis also set StateSign, so "(5)-" fails just as "-5-" does.
            if (Has(styles, NumberStyles::AllowTrailingSign) && (state & StateSign) == 0 &&
                ((next = match(p, info.positiveSign)) != 0 ||
                 ((next = match(p, info.negativeSign)) != 0 && (number.negative = true)))) {
                state |= StateSign;
                p = next - 1;
            } else if (ch == ')' && (state & StateParens) != 0) {
                state &= ~StateParens;
            } else if ((next = match(p, currency)) != 0) {
                currency = {};
                p = next - 1;
            } else {
                break;
            }
        }
        ch = at(++p);
    }
    if ((state & StateParens) != 0) return false;
    // With only zeros read, the scale means nothing. Left at -3 for "0.000", it would be below the
    // count of 0 and ParseInteger would report an overflow.
    if ((state & StateNonZero) == 0) {
        number.scale = 0;
        // Lets an unsigned type accept "-0". Floating-point targets keep the sign for negative
        // zero.
        if (isInteger && (state & StateDecimal) == 0) number.negative = false;
    }
    return OnlyNulsFrom(text, p);
}

ParseStatus ParseHex(std::string_view text, NumberStyles styles, int byteWidth, std::uint64_t& bits) {
    std::size_t p = 0;
    if (Has(styles, NumberStyles::AllowLeadingWhite)) {
        while (p < text.size() && IsWhite(text[p])) ++p;
    }
    const std::size_t digitsStart = p;
    while (p < text.size() && text[p] == '0') ++p;
    const std::size_t significantStart = p;
    std::uint64_t value = 0;
    for (; p < text.size() && HexValue(text[p]) >= 0; ++p) {
        // Digits past the sixteenth push the top ones out of `value`; the count of significant
        // digits below turns that into an overflow.
        value = (value << 4) | static_cast<std::uint64_t>(HexValue(text[p]));
    }
    // Compared with the start before the zeros were skipped, so "0" alone is valid.
    if (p == digitsStart) return ParseStatus::Format;
    const std::size_t significant = p - significantStart;
    if (Has(styles, NumberStyles::AllowTrailingWhite)) {
        while (p < text.size() && IsWhite(text[p])) ++p;
    }
    // Checked ahead of the range, so overlong digits followed by junk give a format error, not an
    // overflow.
    if (!OnlyNulsFrom(text, p)) return ParseStatus::Format;
    // The small types read as 32 bits, then check their own range.
    const std::size_t maxDigits = byteWidth > 4 ? 16 : 8;
    if (significant > maxDigits) return ParseStatus::Overflow;
    // For one byte the limit is 255, so "1FF" (511) overflows. At four bytes the eight-digit limit
    // already does this.
    if (byteWidth < 4 && value > (std::uint64_t{1} << (byteWidth * 8)) - 1) return ParseStatus::Overflow;
    // Sign-extend so that the caller's narrowing keeps the bit pattern.
    if (byteWidth < 8 && ((value >> (byteWidth * 8 - 1)) & 1) != 0) {
        // "FF" for one byte becomes all ones, which narrows to -1 when signed and 255 when
        // unsigned. Eight bytes must skip this, since a shift by 64 is undefined.
        value |= ~std::uint64_t{0} << (byteWidth * 8);
    }
    bits = value;
    return ParseStatus::Ok;
}

}  // namespace

ParseStatus ParseInteger(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, int byteWidth,
                         bool isSigned, std::uint64_t& bits) {
    ValidateStyles(styles, false);
    if (Has(styles, NumberStyles::AllowHexSpecifier)) return ParseHex(text, styles, byteWidth, bits);
    // The small types read as 32-bit numbers (10 digits) and check their range after.
    const int precision = byteWidth <= 4 ? 10 : isSigned ? 19 : 20;
    ScannedNumber number;
    if (!ScanNumber(text, styles, info, precision, true, number)) return ParseStatus::Format;
    // Fraction digits must be zeros; digits past the kept ones are ignored.
    if (number.scale > precision || number.scale < number.count) return ParseStatus::Overflow;
    std::uint64_t magnitude = 0;
    for (int i = 0; i < number.scale; ++i) {
        // Positions past the count are the trailing zeros ScanNumber left out.
        const unsigned digit = i < number.count ? static_cast<unsigned>(number.digits[i] - '0') : 0;
        // Tests before multiplying, since unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a digit 5 still fits 64 bits and a 6 does not.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return ParseStatus::Overflow;
        magnitude = magnitude * 10 + digit;
    }
    const int valueBits = byteWidth * 8 - (isSigned ? 1 : 0);
    // The 64-bit unsigned case is split off because shifting by 64 is undefined.
    const std::uint64_t maxPositive =
        valueBits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << valueBits) - 1;
    if (number.negative) {
        if (!isSigned) return ParseStatus::Overflow;  // even "-0.0", as the runtime does
        // Two's complement reaches one further below zero: a signed byte allows 128 here but 127
        // above zero.
        if (magnitude > maxPositive + 1) return ParseStatus::Overflow;
        // Unsigned negation gives the two's complement bits, so 128 narrows to -128 in a signed
        // byte.
        bits = std::uint64_t{0} - magnitude;
    } else {
        if (magnitude > maxPositive) return ParseStatus::Overflow;
        bits = magnitude;
    }
    return ParseStatus::Ok;
}

namespace {

// Folds ASCII letters only; other bytes, such as those of UTF-8 symbols, must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// "NaN", "Infinity", "-Infinity" and their signed forms, any letter case.
template <typename T>
bool ParseSymbol(std::string_view text, const NumberFormatInfo& info, T& result) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    constexpr T infinity = std::numeric_limits<T>::infinity();
    constexpr T nan = std::numeric_limits<T>::quiet_NaN();
    // The whole words are compared before any sign is taken off, because the negative infinity
    // symbol normally contains one.
    if (EqualsIgnoreCase(text, info.positiveInfinitySymbol)) {
        result = infinity;
    } else if (EqualsIgnoreCase(text, info.negativeInfinitySymbol)) {
        result = -infinity;
    } else if (EqualsIgnoreCase(text, info.nanSymbol)) {
        result = nan;
    } else if (StartsWithIgnoreCase(text, info.positiveSign)) {
        text.remove_prefix(info.positiveSign.size());
        if (EqualsIgnoreCase(text, info.positiveInfinitySymbol)) {
            result = infinity;
        } else if (EqualsIgnoreCase(text, info.nanSymbol)) {
            result = nan;
        } else {
            return false;
        }
    } else if (StartsWithIgnoreCase(text, info.negativeSign) &&
               EqualsIgnoreCase(text.substr(info.negativeSign.size()), info.nanSymbol)) {
        // The sign of a NaN is dropped. A negative sign before the positive infinity symbol is not
        // tried here; only the culture's own negative infinity text counts.
        result = nan;
    } else {
        return false;
    }
    return true;
}

// Whether a culture's symbol can never be read as part of a number's text.
bool StaysApart(std::string_view symbol) {
    if (symbol.empty()) return true;
    const char c = symbol.front();
    // These are the characters the fast path itself can consume, so a symbol starting with one
    // could be read two ways. A space as group separator therefore sends the text to the full
    // grammar.
    return !IsDigit(c) && !IsWhite(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-' && c != '\0';
}

// The common forms, [white][sign]digits[.digits][e[sign]digits][white], read
// by fast_float alone: the grammar's checks come before (the symbols, the
// styles, the sign, a digit or point first) and after (nothing but white
// space and NULs left). False leaves every other text (group separators,
// parentheses, currency, the words, other symbols) to the full grammar.
template <typename T>
bool ParseCommonForm(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, T& result) {
    // The full grammar's exponent stops counting past 1000; within this
    // length every such exponent overflows or underflows either way.
    constexpr std::size_t kMaxLength = 256;
    // fast_float knows only "." and the ASCII signs, so a culture with other symbols cannot take
    // this path.
    if (text.size() > kMaxLength || !Has(styles, NumberStyles::AllowDecimalPoint) ||
        !Has(styles, NumberStyles::AllowExponent) || info.decimalSeparator != "." || info.negativeSign != "-" ||
        info.positiveSign != "+") {
        return false;
    }
    if (Has(styles, NumberStyles::AllowThousands) && !StaysApart(info.groupSeparator)) return false;
    if (Has(styles, NumberStyles::AllowCurrencySymbol) && !StaysApart(info.currencySymbol)) return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    if (Has(styles, NumberStyles::AllowLeadingWhite)) {
        while (p < end && IsWhite(*p)) ++p;
    }
    bool negative = false;
    // The sign is taken here so that fast_float sees a magnitude only and the style flag decides
    // whether a sign is allowed.
    if (p < end && (*p == '-' || *p == '+') && Has(styles, NumberStyles::AllowLeadingSign)) {
        negative = *p == '-';
        ++p;
    }
    // Keeps a second sign, and the words fast_float would read itself ("inf", "nan"), away from
    // it.
    if (p == end || (!IsDigit(*p) && *p != '.')) return false;
    T magnitude{};
    const fast_float::from_chars_result read = fast_float::from_chars(p, end, magnitude);
    if (read.ec != std::errc()) return false;
    p = read.ptr;
    if (Has(styles, NumberStyles::AllowTrailingWhite)) {
        while (p < end && IsWhite(*p)) ++p;
    }
    while (p < end && *p == '\0') ++p;
    // "1,234" stops at the comma and lands here, leaving the group separator to ScanNumber.
    if (p != end) return false;
    // Negating after the read turns a zero into negative zero for "-0".
    result = negative ? -magnitude : magnitude;
    return true;
}

template <typename T>
ParseStatus ParseFloatingT(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, T& result) {
    ValidateStyles(styles, true);
    if (ParseCommonForm(text, styles, info, result)) return ParseStatus::Ok;
    // Enough digits to round every halfway case right (767 for double, 112
    // for float), plus one.
    constexpr int maxDigits = std::is_same_v<T, float> ? 113 : 768;
    ScannedNumber number;
    if (!ScanNumber(text, styles, info, maxDigits, false, number)) {
        return ParseSymbol(text, info, result) ? ParseStatus::Ok : ParseStatus::Format;
    }
    // Trailing zeros go, unless a non-zero tail follows them: its sticky 1
    // belongs after every kept digit.
    if (!number.nonZeroTail) {
        while (number.count > 0 && number.digits[number.count - 1] == '0') --number.count;
    }
    // Stays zero when the text had only zeros, as no digits were kept.
    T magnitude = 0;
    if (number.count > 0) {
        // digits, a sticky 1 for a non-zero tail, and the exponent.
        char buffer[ScannedNumber::Capacity + 16];
        std::size_t length = static_cast<std::size_t>(number.count);
        std::char_traits<char>::copy(buffer, number.digits, length);
        // Stands for everything dropped: a value just above a halfway point would otherwise look
        // exactly halfway and could round down.
        if (number.nonZeroTail) buffer[length++] = '1';
        buffer[length++] = 'e';
        // The digits are written as a whole number, so their count comes off the scale; `length -
        // 1` leaves out the "e". "12.5" has scale 2 and three digits, giving "125e-1".
        const int exponent = number.scale - static_cast<int>(length - 1);
        length =
            static_cast<std::size_t>(std::to_chars(buffer + length, buffer + sizeof buffer, exponent).ptr - buffer);
        const auto parsed = FromChars(buffer, buffer + length, magnitude);
        if (parsed.ec == std::errc::result_out_of_range) {
            // The scale tells the two directions apart: "1e400" has scale 401 and becomes
            // infinity, "1e-400" has -399 and becomes zero.
            magnitude = number.scale > 0 ? std::numeric_limits<T>::infinity() : T(0);
        }
    }
    result = number.negative ? -magnitude : magnitude;
    return ParseStatus::Ok;
}

}  // namespace

ParseStatus ParseFloating(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, double& result) {
    return ParseFloatingT(text, styles, info, result);
}

ParseStatus ParseFloating(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, float& result) {
    return ParseFloatingT(text, styles, info, result);
}

// Must not be called with Ok, which would throw the format error. Floating-point targets pass
// width 0, but they never report Overflow, so the type names below concern integers only.
void ThrowParseError(ParseStatus status, int byteWidth, bool isSigned) {
    if (status != ParseStatus::Overflow) throw FormatException("Input string was not in a correct format.");
    const char* type = "";
    switch (byteWidth) {
        case 1: type = isSigned ? "a signed byte" : "an unsigned byte"; break;
        case 2: type = isSigned ? "an Int16" : "a UInt16"; break;
        case 4: type = isSigned ? "an Int32" : "a UInt32"; break;
        default: type = isSigned ? "an Int64" : "a UInt64"; break;
    }
    throw OverflowException(std::string("Value was either too large or too small for ") + type + ".");
}

}  // namespace base::detail
