#include "base/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/BitCast.h"
#include "base/DecimalDigits.h"
#include "base/Exceptions.h"
#include "base/NumberBuffer.h"
#include "base/NumberChars.h"

namespace base {
namespace detail {

void NumberBuffer::Load(std::string_view text, bool keepTrailingZeros) {
    count = 0;
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;  // the caller sets the sign
    int seen = 0;
    int pointPos = -1;
    int leadingZeros = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            pointPos = seen;
            continue;
        }
        if (c < '0' || c > '9') break;
        ++seen;
        if (count == 0 && c == '0') {
            ++leadingZeros;
        } else if (count < Capacity) {
            digits[count++] = c;
        }
    }
    if (pointPos < 0) pointPos = seen;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && text[i] == '+') ++i;
        std::from_chars(text.data() + i, text.data() + text.size(), exponent);
    }
    if (!keepTrailingZeros) {
        while (count > 0 && digits[count - 1] == '0') --count;
    }
    scale = count == 0 ? 0 : pointPos - leadingZeros + exponent;
    digits[count] = '\0';
}

void NumberBuffer::LoadScientific(std::string_view text) {
    std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    count = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') digits[count++] = text[i];
    }
    int exponent = 0;
    if (i + 2 < text.size()) {
        std::from_chars(text.data() + i + 2, text.data() + text.size(), exponent);
        if (text[i + 1] == '-') exponent = -exponent;
    }
    while (count > 0 && digits[count - 1] == '0') --count;
    scale = count == 0 ? 0 : exponent + 1;
    digits[count] = '\0';
}

void RoundNumber(NumberBuffer& number, int pos, bool isCorrectlyRounded) {
    int i = 0;
    while (i < pos && i < number.count) ++i;
    if (i == pos && i < number.count && !isCorrectlyRounded && number.digits[i] >= '5') {
        while (i > 0 && number.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++number.digits[i - 1];
        } else {
            ++number.scale;
            number.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && number.digits[i - 1] == '0') --i;
    }
    if (i == 0) {
        if (!number.isFloatingPoint) number.negative = false;
        number.scale = 0;
    }
    number.count = i;
    number.digits[i] = '\0';
}

void AppendExponent(std::string& out, const NumberFormatInfo& info, int value, char expChar, int minDigits,
                    bool positiveSign) {
    out.push_back(expChar);
    if (value < 0) {
        out.append(info.negativeSign);
        value = -value;
    } else if (positiveSign) {
        out.append(info.positiveSign);
    }
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const int length = static_cast<int>(end - buffer);
    if (length < minDigits) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(buffer, end);
}

}  // namespace detail

namespace {

using detail::NumberBuffer;
using detail::RoundNumber;

[[noreturn]] void ThrowBadFormatSpecifier() { throw FormatException("Format specifier was invalid."); }

// The runtime's largest precision: a short format text must not ask for
// megabytes of digits.
constexpr int kMaxPrecision = 99;

// A standard format is a letter with an optional precision ("F2"); anything
// else is custom (returned as '\0'). Empty means "G". digits is -1 when no
// precision is given.
char ParseFormatSpecifier(std::string_view format, int& digits) {
    digits = -1;
    if (format.empty() || format[0] == '\0') return 'G';
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return '\0';
    std::size_t i = 1;
    int n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        if (n >= 100'000'000) ThrowBadFormatSpecifier();
        n = n * 10 + (format[i] - '0');
        ++i;
    }
    if (i < format.size() && format[i] != '\0') return '\0';
    if (n > kMaxPrecision) ThrowBadFormatSpecifier();
    if (i > 1) digits = n;
    return c;
}

// The fast paths below write into a small buffer; longer symbols take the
// general way.
constexpr std::size_t kMaxFastSymbol = 8;

bool HasShortSymbols(const NumberFormatInfo& info) {
    return info.negativeSign.size() <= kMaxFastSymbol && info.positiveSign.size() <= kMaxFastSymbol &&
           info.decimalSeparator.size() <= kMaxFastSymbol;
}

char* Put(char* o, std::string_view symbol) {
    // Most symbols are one character: no call for those.
    if (symbol.size() == 1) {
        *o = symbol[0];
    } else {
        std::memcpy(o, symbol.data(), symbol.size());
    }
    return o + symbol.size();
}

char* PutZeros(char* o, int count) {
    // Fixed-size stores: the buffers have room past the text.
    std::memset(o, '0', 16);
    return o + count;
}

// "G" writes 0.digits × 10^scale in scientific form past `maxDigits` whole digits or below 10^-3.
constexpr bool GeneralIsScientific(int scale, int maxDigits) { return scale > maxDigits || scale < -3; }

// "G" of the shortest digits as AppendGeneral writes them, straight from
// Dragonbox's digits into one append.
template <typename T>
void AppendShortest(std::string& out, T value, char expChar, const NumberFormatInfo& info) {
    constexpr int precision = std::is_same_v<T, float> ? 7 : 15;
    // A sign, 17 digits, up to 16 zeros, a separator and an exponent, and
    // room for the fixed-size stores past them.
    char text[64 + 3 * kMaxFastSymbol];
    char* o = text;
    if (std::signbit(value)) o = Put(o, info.negativeSign);
    if (value == 0) {
        *o++ = '0';
        out.append(text, o);
        return;
    }
    const ShortestDecimal decimal = ShortestDecimalOf(std::fabs(value));
    const int count = detail::DecimalLength(decimal.digits);
    const int scale = decimal.exponent + count;  // the value is 0.digits × 10^scale
    if (GeneralIsScientific(scale, std::max(count, precision))) {
        // d.ddd: the digits one place on, then the first moved before the separator.
        const std::size_t separator = count > 1 ? info.decimalSeparator.size() : 0;
        detail::WriteDecimal(o + separator, decimal.digits, count);
        *o = o[separator];
        Put(o + 1, info.decimalSeparator.substr(0, separator));
        o += separator + static_cast<std::size_t>(count);
        *o++ = expChar;
        int exponent = scale - 1;
        if (exponent < 0) {
            o = Put(o, info.negativeSign);
            exponent = -exponent;
        } else {
            o = Put(o, info.positiveSign);
        }
        if (exponent >= 100) {
            *o++ = static_cast<char>('0' + exponent / 100);
            exponent %= 100;
        }
        std::memcpy(o, detail::kDigitPairs + 2 * exponent, 2);
        o += 2;
    } else if (scale >= count) {
        detail::WriteDecimal(o, decimal.digits, count);
        o = PutZeros(o + count, scale - count);
    } else if (scale > 0) {
        // The whole digits, then the fraction moved on past the separator.
        char digits[40];
        detail::WriteDecimal(digits, decimal.digits, count);
        std::memcpy(o, digits, 16);
        o = Put(o + scale, info.decimalSeparator);
        std::memcpy(o, digits + scale, 16);
        o += count - scale;
    } else {
        *o++ = '0';
        o = Put(o, info.decimalSeparator);
        o = PutZeros(o, -scale);
        detail::WriteDecimal(o, decimal.digits, count);
        o += count;
    }
    out.append(text, o);
}

using Uint128 = unsigned __int128;

constexpr int kMaxScaledPlaces = 19;

// |x| × 10^places rounded half away from zero, exactly: x is m × 2^e, and
// m × 10^places has at most 117 bits, so the rounding looks at every bit
// of the value. False when the result would not fit 64 bits.
bool ScaledWhole(double x, int places, std::uint64_t& scaled) {
    if (places > kMaxScaledPlaces) return false;
    const auto bits = base::BitCast<std::uint64_t>(x);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) mantissa |= std::uint64_t{1} << 52;
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    const Uint128 product = Uint128{mantissa} * detail::kPowersOf10[places];
    if (exponent >= 0) {
        // A normal mantissa has 53 bits: from 2^12 on the value alone passes 2^64.
        if (exponent > 11) return false;
        const Uint128 shifted = product << exponent;
        if ((shifted >> 64) != 0) return false;
        scaled = static_cast<std::uint64_t>(shifted);
        return true;
    }
    const int shift = -exponent;
    if (shift > 117) {
        // Below half a unit of the last place.
        scaled = 0;
        return true;
    }
    const Uint128 whole = product >> shift;
    const Uint128 rest = product - (whole << shift);
    const Uint128 rounded = whole + (rest >= (Uint128{1} << (shift - 1)) ? 1 : 0);
    if ((rounded >> 64) != 0) return false;
    scaled = static_cast<std::uint64_t>(rounded);
    return true;
}

// "F<places>" of a value whose digits ScaledWhole gave, in one append.
void AppendScaledFixed(std::string& out, bool negative, std::uint64_t scaled, int places,
                       const NumberFormatInfo& info) {
    // A sign, 20 digits, a zero, a separator and 19 places.
    char text[48 + 2 * kMaxFastSymbol];
    char* o = text;
    if (negative) o = Put(o, info.negativeSign);
    char digits[24];
    const int count = detail::DecimalLength(scaled);
    detail::WriteDecimal(digits, scaled, count);
    const int whole = count - places;
    if (whole > 0) {
        std::memcpy(o, digits, static_cast<std::size_t>(whole));
        o += whole;
    } else {
        *o++ = '0';
    }
    if (places > 0) {
        o = Put(o, info.decimalSeparator);
        if (whole < 0) {
            std::memset(o, '0', static_cast<std::size_t>(-whole));
            o += -whole;
        }
        const int shown = std::min(count, places);
        std::memcpy(o, digits + count - shown, static_cast<std::size_t>(shown));
        o += shown;
    }
    out.append(text, o);
}

// Digits d0.d1d2..., then separators into the integer part every groupSize.
void AppendFixed(std::string& out, const NumberBuffer& number, int fractionDigits, bool grouped,
                 const NumberFormatInfo& info) {
    int digPos = number.scale;
    int cur = 0;
    const auto next = [&]() { return cur < number.count ? number.digits[cur++] : '0'; };
    if (digPos > 0) {
        const int groupSize = grouped && !info.groupSeparator.empty() ? info.groupSize : 0;
        for (int remaining = digPos; remaining > 0; --remaining) {
            out.push_back(next());
            if (groupSize > 0 && remaining > 1 && (remaining - 1) % groupSize == 0) {
                out.append(info.groupSeparator);
            }
        }
        digPos = 0;
    } else {
        out.push_back('0');
    }
    if (fractionDigits <= 0) return;
    out.append(info.decimalSeparator);
    if (digPos < 0) {
        const int zeros = std::min(-digPos, fractionDigits);
        out.append(static_cast<std::size_t>(zeros), '0');
        fractionDigits -= zeros;
    }
    for (; fractionDigits > 0 && cur < number.count; --fractionDigits) out.push_back(next());
    out.append(static_cast<std::size_t>(fractionDigits), '0');
}

void AppendScientific(std::string& out, const NumberBuffer& number, int maxDigits, char expChar,
                      const NumberFormatInfo& info) {
    int cur = 0;
    out.push_back(number.count > 0 ? number.digits[cur++] : '0');
    if (maxDigits != 1) out.append(info.decimalSeparator);  // "E0" has no decimal point
    for (; --maxDigits > 0;) out.push_back(cur < number.count ? number.digits[cur++] : '0');
    const int exponent = number.count == 0 ? 0 : number.scale - 1;
    detail::AppendExponent(out, info, exponent, expChar, 3, true);
}

void AppendGeneral(std::string& out, const NumberBuffer& number, int maxDigits, char expChar,
                   const NumberFormatInfo& info) {
    const bool scientific = GeneralIsScientific(number.scale, maxDigits);
    const int integerDigits = scientific ? 1 : number.scale;
    int cur = 0;
    if (integerDigits > 0) {
        cur = std::min(integerDigits, number.count);
        out.append(number.digits, static_cast<std::size_t>(cur));
        out.append(static_cast<std::size_t>(integerDigits - cur), '0');
    } else {
        out.push_back('0');
    }
    if (cur < number.count || integerDigits < 0) {
        out.append(info.decimalSeparator);
        if (integerDigits < 0) out.append(static_cast<std::size_t>(-integerDigits), '0');
        out.append(number.digits + cur, static_cast<std::size_t>(number.count - cur));
    }
    if (scientific) detail::AppendExponent(out, info, number.scale - 1, expChar, 2, true);
}

// The standard formats other than D, X and B, on digits made for them.
void AppendStandard(std::string& out, NumberBuffer& number, char format, int maxDigits, const NumberFormatInfo& info) {
    const bool rounded = number.isFloatingPoint;
    switch (format) {
        case 'C':
        case 'c':
            if (maxDigits < 0) maxDigits = 2;
            RoundNumber(number, number.scale + maxDigits, rounded);
            if (number.negative) out.push_back('(');
            out.append(info.currencySymbol);
            AppendFixed(out, number, maxDigits, true, info);
            if (number.negative) out.push_back(')');
            return;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            if (maxDigits < 0) maxDigits = 2;
            RoundNumber(number, number.scale + maxDigits, rounded);
            if (number.negative) out.append(info.negativeSign);
            AppendFixed(out, number, maxDigits, format == 'N' || format == 'n', info);
            return;
        case 'E':
        case 'e':
            if (maxDigits < 0) maxDigits = 6;
            ++maxDigits;
            RoundNumber(number, maxDigits, rounded);
            if (number.negative) out.append(info.negativeSign);
            AppendScientific(out, number, maxDigits, format, info);
            return;
        case 'R':
        case 'r':
            // Integers only: the floating-point caller has made "R" its shortest "G".
            format = static_cast<char>(format - ('R' - 'G'));
            [[fallthrough]];
        case 'G':
        case 'g':
            if (maxDigits < 1) maxDigits = number.count;
            RoundNumber(number, maxDigits, rounded);
            if (number.negative) out.append(info.negativeSign);
            AppendGeneral(out, number, maxDigits, format == 'G' ? 'E' : 'e', info);
            return;
        case 'P':
        case 'p':
            if (maxDigits < 0) maxDigits = 2;
            number.scale += 2;
            RoundNumber(number, number.scale + maxDigits, rounded);
            if (number.negative) out.append(info.negativeSign);
            AppendFixed(out, number, maxDigits, true, info);
            out.push_back(' ');
            out.append(info.percentSymbol);
            return;
        default: ThrowBadFormatSpecifier();
    }
}

void AppendDecimal(std::string& out, std::uint64_t magnitude, bool negative, int minDigits,
                   const NumberFormatInfo& info) {
    if (negative) out.append(info.negativeSign);
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    const int length = static_cast<int>(end - buffer);
    if (length < minDigits) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(buffer, end);
}

// Hexadecimal (4 bits a digit) or binary (1 bit), at least minDigits digits.
void AppendPowerOfTwo(std::string& out, std::uint64_t bits, int bitsPerDigit, int minDigits, bool lowerCase) {
    const char* const symbols = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    const int significant = bits == 0 ? 1 : (64 - std::countl_zero(bits) + bitsPerDigit - 1) / bitsPerDigit;
    if (minDigits > significant) out.append(static_cast<std::size_t>(minDigits - significant), '0');
    const std::uint64_t mask = (std::uint64_t{1} << bitsPerDigit) - 1;
    for (int i = significant - 1; i >= 0; --i) out.push_back(symbols[(bits >> (i * bitsPerDigit)) & mask]);
}

// Floating-point digits. The exact decimal value of a binary number is
// finite, so a cut is a tie only when that value ends with a 5 just past the
// cut (0.125 to two places); printf breaks such ties to even. They go
// away from zero here; set this to false for ties to even.
constexpr bool kExactTiesAwayFromZero = true;

// |x| = odd * 2^-fractionBits, and 2^(binaryExponent-1) <= |x| < 2^binaryExponent.
struct Decomposed {
    int fractionBits;
    int binaryExponent;
};

template <typename T>
Decomposed Decompose(T x) {
    int exponent = 0;
    const T fraction = std::frexp(std::fabs(x), &exponent);
    constexpr int mantissaDigits = std::numeric_limits<T>::digits;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaDigits));
    return {mantissaDigits - exponent - std::countr_zero(mantissa), exponent};
}

template <typename T>
void LoadChars(NumberBuffer& number, T x, std::chars_format format, int precision) {
    // Fixed output is at most 309 integer digits or 1074 fraction digits.
    char buffer[1500];
    const auto end = base::ToChars(buffer, buffer + sizeof buffer, x, format, precision).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (format == std::chars_format::scientific) {
        number.LoadScientific(text);
    } else {
        number.Load(text);
    }
}

template <typename T>
void ShortestDigits(NumberBuffer& number, T x) {
    if (x == 0) {
        number.Load({});
        return;
    }
    const ShortestDecimal decimal = ShortestDecimalOf(std::fabs(x));
    const char* const end = std::to_chars(number.digits, number.digits + NumberBuffer::Capacity, decimal.digits).ptr;
    number.count = static_cast<int>(end - number.digits);
    number.digits[number.count] = '\0';
    number.scale = decimal.exponent + number.count;
}

// `significant` digits (at least 1), rounded half away from zero.
template <typename T>
void SignificantDigits(NumberBuffer& number, T x, int significant) {
    // Beyond 767 digits the exact value has run out anyway.
    significant = std::min(significant, NumberBuffer::Capacity - 20);
    if (x == 0) {
        number.Load({});
        return;
    }
    const auto [fractionBits, binaryExponent] = Decompose(x);
    if (fractionBits <= 0) {
        // A whole number: round its exact digits.
        const T magnitude = std::fabs(x);
        if (magnitude < T(18446744073709551616.0)) {
            char buffer[24];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(magnitude)).ptr;
            number.Load(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        } else {
            LoadChars(number, x, std::chars_format::fixed, 0);
        }
        RoundNumber(number, significant, false);
        return;
    }
    // The exact value has exponent10 + 1 + fractionBits significant digits;
    // it is a tie when that is significant + 1. log10(2) brackets exponent10.
    const int tieExponent = significant - fractionBits;
    const int low = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120)) - 1;
    const int high = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120)) + 1;
    if (kExactTiesAwayFromZero && tieExponent >= low && tieExponent <= high) {
        LoadChars(number, x, std::chars_format::scientific, significant);
        if (number.scale - 1 == tieExponent) {
            RoundNumber(number, significant, false);
            return;
        }
    }
    LoadChars(number, x, std::chars_format::scientific, significant - 1);
}

// Digits to `fractionDigits` places after the point, rounded half away from zero.
template <typename T>
void FixedDigits(NumberBuffer& number, T x, int fractionDigits) {
    if (x == 0) {
        number.Load({});
        return;
    }
    std::uint64_t scaled = 0;
    if (ScaledWhole(std::fabs(static_cast<double>(x)), fractionDigits, scaled)) {
        // Already rounded at the last place kept: the digits of scaled end there.
        if (scaled == 0) {
            number.Load({});
            return;
        }
        number.count = detail::DecimalLength(scaled);
        detail::WriteDecimal(number.digits, scaled, number.count);
        number.scale = number.count - fractionDigits;
        while (number.digits[number.count - 1] == '0') --number.count;
        number.digits[number.count] = '\0';
        return;
    }
    const int fractionBits = Decompose(x).fractionBits;
    if (kExactTiesAwayFromZero && fractionBits >= 1 && fractionBits == fractionDigits + 1) {
        LoadChars(number, x, std::chars_format::fixed, fractionDigits + 1);
        RoundNumber(number, number.scale + fractionDigits, false);
        return;
    }
    LoadChars(number, x, std::chars_format::fixed, std::min(fractionDigits, std::max(fractionBits, 0)));
}

template <typename T>
void AppendFloating(std::string& out, T value, std::string_view format, const NumberFormatInfo& info) {
    // Shortest texts switch to an exponent once the integer digits outnumber
    // both the shortest digits and this precision (so 1E+15 but
    // 12345678901234568); custom formats first round to this many
    // significant digits.
    constexpr int precision = std::is_same_v<T, float> ? 7 : 15;
    if (format.empty() && std::isfinite(value) && HasShortSymbols(info)) {
        AppendShortest(out, value, 'E', info);
        return;
    }
    if (std::isnan(value)) {
        out.append(info.nanSymbol);
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? info.negativeInfinitySymbol : info.positiveInfinitySymbol);
        return;
    }
    int digits = -1;
    char fmt = ParseFormatSpecifier(format, digits);
    NumberBuffer number;
    number.isFloatingPoint = true;
    number.negative = std::signbit(value);
    int maxDigits = digits;
    if (HasShortSymbols(info)) {
        const char upper = static_cast<char>(fmt & 0xDF);
        const bool lower = upper != fmt;
        if (upper == 'R' || (upper == 'G' && digits < 1)) {
            AppendShortest(out, value, lower ? 'e' : 'E', info);
            return;
        }
        std::uint64_t scaled = 0;
        const int places = digits < 0 ? 2 : digits;
        if (upper == 'F' && ScaledWhole(std::fabs(static_cast<double>(value)), places, scaled)) {
            AppendScaledFixed(out, number.negative, scaled, places, info);
            return;
        }
    }
    switch (fmt) {
        case '\0':
            SignificantDigits(number, value, precision);
            detail::AppendCustomFormat(out, number, format, info);
            return;
        case 'R':
        case 'r':
            fmt = static_cast<char>(fmt - ('R' - 'G'));
            digits = -1;
            [[fallthrough]];
        case 'G':
        case 'g':
            if (digits < 1) {
                ShortestDigits(number, value);
                maxDigits = std::max(number.count, precision);
            } else {
                SignificantDigits(number, value, digits);
            }
            break;
        case 'E':
        case 'e': SignificantDigits(number, value, digits < 0 ? 7 : digits + 1); break;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case 'C':
        case 'c': FixedDigits(number, value, digits < 0 ? 2 : digits); break;
        case 'P':
        case 'p': FixedDigits(number, value, (digits < 0 ? 2 : digits) + 2); break;
        default: ThrowBadFormatSpecifier();
    }
    AppendStandard(out, number, fmt, maxDigits, info);
}

}  // namespace

namespace detail {

void AppendInteger(std::string& out, std::uint64_t bits, bool isSigned, int byteWidth, std::string_view format,
                   const NumberFormatInfo& info) {
    const int bitWidth = byteWidth * 8;
    const std::uint64_t widthMask = bitWidth >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bitWidth) - 1;
    bits &= widthMask;
    const bool negative = isSigned && ((bits >> (bitWidth - 1)) & 1) != 0;
    const std::uint64_t magnitude = negative ? (std::uint64_t{0} - bits) & widthMask : bits;
    if (format.empty()) {
        AppendDecimal(out, magnitude, negative, 0, info);
        return;
    }
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    const char upper = static_cast<char>(fmt & 0xDF);
    if (upper == 'G' ? digits < 1 : upper == 'D') {
        AppendDecimal(out, magnitude, negative, digits, info);
        return;
    }
    if (upper == 'X') {
        AppendPowerOfTwo(out, bits, 4, digits, fmt == 'x');
        return;
    }
    if (upper == 'B') {
        AppendPowerOfTwo(out, bits, 1, digits, false);
        return;
    }
    NumberBuffer number;
    number.negative = negative;
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    number.Load(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), true);
    if (fmt == '\0') {
        AppendCustomFormat(out, number, format, info);
    } else {
        AppendStandard(out, number, fmt, digits, info);
    }
}

}  // namespace detail

void AppendNumber(std::string& out, double value, std::string_view format, const NumberFormatInfo& info) {
    AppendFloating(out, value, format, info);
}

void AppendNumber(std::string& out, float value, std::string_view format, const NumberFormatInfo& info) {
    AppendFloating(out, value, format, info);
}

}  // namespace base
