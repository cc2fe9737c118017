#include "base/NumberChars.h"

#include <dragonbox/dragonbox.h>
#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace base {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of `value` (no leading zeros, "0" for zero) ending at
// `end`; returns where they start.
char* DigitsBackwards(char* end, std::uint64_t value) {
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * value, 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

std::to_chars_result CopyOut(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

int NumberOfExponentDigits(int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return magnitude >= 100 ? 3 : 2;
}

// printf's exact digits: %.*f, %.*e or %.*g of the value (a float widens
// to double exactly).
std::to_chars_result PrintfChars(char* first, char* last, double value, std::chars_format format, int precision) {
    if (precision < 0) precision = 6;
    const char* const pattern = format == std::chars_format::fixed        ? "%.*f"
                                : format == std::chars_format::scientific ? "%.*e"
                                : format == std::chars_format::hex        ? "%.*a"
                                                                          : "%.*g";
    const auto room = static_cast<std::size_t>(last - first);
    const int length = std::snprintf(first, room, pattern, precision, value);
    if (length < 0) return {last, std::errc::value_too_large};
    if (static_cast<std::size_t>(length) < room) return {first + length, std::errc()};
    // printf also wants room for its terminating zero, which the result has not.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    return CopyOut(first, last, text.data(), static_cast<std::size_t>(length));
}

template <typename T>
std::to_chars_result ShortestChars(char* first, char* last, T value) {
    // At most 17 digits, a sign, a point and "e-324"; or a fixed integer
    // (below 10^23 where fixed is the shorter) or fraction of as many.
    char text[48];
    char* o = text;
    if (std::signbit(value)) *o++ = '-';
    if (std::isnan(value)) {
        std::memcpy(o, "nan", 3);
        return CopyOut(first, last, text, static_cast<std::size_t>(o + 3 - text));
    }
    if (std::isinf(value)) {
        std::memcpy(o, "inf", 3);
        return CopyOut(first, last, text, static_cast<std::size_t>(o + 3 - text));
    }
    if (value == 0) {
        *o++ = '0';
        return CopyOut(first, last, text, static_cast<std::size_t>(o - text));
    }
    const ShortestDecimal decimal = ShortestDecimalOf(std::fabs(value));
    char digitText[24];
    char* const digitsEnd = digitText + sizeof digitText;
    const char* const digits = DigitsBackwards(digitsEnd, decimal.digits);
    const int count = static_cast<int>(digitsEnd - digits);
    const int e = decimal.exponent + count - 1;  // the value is d.ddd × 10^e
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + NumberOfExponentDigits(e);
    const int fixedLength = e >= count - 1 ? e + 1 : e >= 0 ? count + 1 : count + 1 - e;
    if (fixedLength > scientificLength) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            std::memcpy(o, digits + 1, static_cast<std::size_t>(count - 1));
            o += count - 1;
        }
        *o++ = 'e';
        *o++ = e < 0 ? '-' : '+';
        const int magnitude = e < 0 ? -e : e;
        char* const exponentStart = o;
        o = std::to_chars(o, o + 3, magnitude).ptr;
        if (o - exponentStart == 1) {
            o[0] = exponentStart[0];
            exponentStart[0] = '0';
            ++o;
        }
    } else if (e >= count - 1) {
        // A whole number is written exact, which beyond the type's integer
        // precision may be more digits than the shortest ones.
        if (std::fabs(value) >= static_cast<T>(std::uint64_t{1} << std::numeric_limits<T>::digits)) {
            return PrintfChars(first, last, static_cast<double>(value), std::chars_format::fixed, 0);
        }
        std::memcpy(o, digits, static_cast<std::size_t>(count));
        o += count;
        std::memset(o, '0', static_cast<std::size_t>(e + 1 - count));
        o += e + 1 - count;
    } else if (e >= 0) {
        std::memcpy(o, digits, static_cast<std::size_t>(e + 1));
        o += e + 1;
        *o++ = '.';
        std::memcpy(o, digits + e + 1, static_cast<std::size_t>(count - e - 1));
        o += count - e - 1;
    } else {
        *o++ = '0';
        *o++ = '.';
        std::memset(o, '0', static_cast<std::size_t>(-e - 1));
        o += -e - 1;
        std::memcpy(o, digits, static_cast<std::size_t>(count));
        o += count;
    }
    return CopyOut(first, last, text, static_cast<std::size_t>(o - text));
}

bool HasNonZeroDigit(const char* p, const char* end) {
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '1' && *p <= '9') return true;
    }
    return false;
}

template <typename T>
std::from_chars_result ReadChars(const char* first, const char* last, T& value) {
    if (first == last) return {first, std::errc::invalid_argument};
    T parsed{};
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc()) return {result.ptr, result.ec};
    if (std::isinf(parsed) || parsed == 0) {
        // Out of range is an overflow of digits (not the word "inf"), or
        // non-zero digits that round to zero.
        const char* const mantissa = first + (*first == '-' ? 1 : 0);
        const bool isNumber = mantissa < last && ((*mantissa >= '0' && *mantissa <= '9') || *mantissa == '.');
        if (isNumber && (std::isinf(parsed) || HasNonZeroDigit(mantissa, result.ptr))) {
            return {result.ptr, std::errc::result_out_of_range};
        }
    }
    value = parsed;
    return {result.ptr, std::errc()};
}

}  // namespace

ShortestDecimal ShortestDecimalOf(double positive) {
    const auto decimal = jkj::dragonbox::to_decimal(positive, jkj::dragonbox::policy::sign::ignore);
    return {decimal.significand, decimal.exponent};
}

ShortestDecimal ShortestDecimalOf(float positive) {
    const auto decimal = jkj::dragonbox::to_decimal(positive, jkj::dragonbox::policy::sign::ignore);
    return {decimal.significand, decimal.exponent};
}

std::to_chars_result ToChars(char* first, char* last, double value) { return ShortestChars(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, float value) { return ShortestChars(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return PrintfChars(first, last, value, format, precision);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return PrintfChars(first, last, static_cast<double>(value), format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return ReadChars(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ReadChars(first, last, value);
}

}  // namespace base
