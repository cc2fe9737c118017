#include "base/NumberChars.h"

#include "base/BitCast.h"
#include "base/DecimalDigits.h"
#include "base/ExactDecimal.h"

#include <dragonbox/dragonbox.h>
#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace base {
namespace {

// The decimal digits of `value` ending at `end`; returns where they start.
char* DigitsBackwards(char* end, std::uint64_t value) {
    const int length = detail::DecimalLength(value);
    detail::WriteDecimal(end - length, value, length);
    return end - length;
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

// Digits of the exact value, rounded as printf rounds them: %.*f, %.*e or
// %.*g of a finite number, or its sign and "inf" or "nan". Hexadecimal
// digits are printf's own.
std::to_chars_result ExactChars(char* first, char* last, double value, std::chars_format format, int precision) {
    if (precision < 0) precision = 6;
    if (format == std::chars_format::hex) {
        const auto room = static_cast<std::size_t>(last - first);
        const int length = std::snprintf(first, room, "%.*a", precision, value);
        if (length < 0) return {last, std::errc::value_too_large};
        if (static_cast<std::size_t>(length) < room) return {first + length, std::errc()};
        // printf also wants room for its terminating zero, which the result has not.
        std::vector<char> text(std::max<std::size_t>(static_cast<std::size_t>(length) + 1, 64));
        std::snprintf(text.data(), text.size(), "%.*a", precision, value);
        return CopyOut(first, last, text.data(), static_cast<std::size_t>(length));
    }
    char* o = first;
    const auto room = [&](std::ptrdiff_t size) { return last - o >= size; };
    if (std::signbit(value)) {
        if (!room(1)) return {last, std::errc::value_too_large};
        *o++ = '-';
    }
    if (!std::isfinite(value)) {
        if (!room(3)) return {last, std::errc::value_too_large};
        std::memcpy(o, std::isnan(value) ? "nan" : "inf", 3);
        return {o + 3, std::errc()};
    }
    detail::ExactDecimal exact(value);
    // No double has a digit past its 1074th place (nor 767 significant
    // ones): a larger precision only adds zeros.
    constexpr int kLastPlace = 1100;
    bool trimZeros = false;
    if (format == std::chars_format::general) {
        // Scientific when the exponent of the rounded number is below -4 or
        // not below the precision; trailing zeros go either way.
        const int significant = std::min(precision == 0 ? 1 : precision, kLastPlace);
        exact.RoundToEven(significant);
        const int exponent = exact.count == 0 ? 0 : exact.scale - 1;
        if (exponent >= -4 && exponent < significant) {
            format = std::chars_format::fixed;
            precision = significant - 1 - exponent;
        } else {
            format = std::chars_format::scientific;
            precision = significant - 1;
        }
        trimZeros = true;
    }
    const auto digitAt = [&](int i) { return i >= 0 && i < exact.count ? exact.digits[i] : '0'; };
    if (format == std::chars_format::fixed) {
        exact.RoundToEven(exact.scale + std::min(precision, kLastPlace));
        if (trimZeros) precision = std::max(0, std::min(precision, exact.count - exact.scale));
        const int whole = std::max(exact.scale, 1);
        if (!room(std::ptrdiff_t{whole} + (precision > 0 ? std::ptrdiff_t{precision} + 1 : 0))) {
            return {last, std::errc::value_too_large};
        }
        // A zero's scale is 0, which writes its one "0" before the point.
        for (int i = 0; i < whole; ++i) *o++ = digitAt(i - whole + exact.scale);
        if (precision > 0) {
            *o++ = '.';
            for (int i = 0; i < precision; ++i) *o++ = digitAt(exact.scale + i);
        }
        return {o, std::errc()};
    }
    exact.RoundToEven(std::min(precision, kLastPlace) + 1);
    if (trimZeros) precision = std::max(0, std::min(precision, exact.count - 1));
    const int exponent = exact.count == 0 ? 0 : exact.scale - 1;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int exponentDigits = magnitude >= 100 ? 3 : 2;
    if (!room(std::ptrdiff_t{3 + exponentDigits} + (precision > 0 ? std::ptrdiff_t{precision} + 1 : 0))) {
        return {last, std::errc::value_too_large};
    }
    *o++ = digitAt(0);
    if (precision > 0) {
        *o++ = '.';
        for (int i = 1; i <= precision; ++i) *o++ = digitAt(i);
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    if (magnitude < 10) *o++ = '0';
    return {std::to_chars(o, o + 3, magnitude).ptr, std::errc()};
}

// Digits to a precision from the shortest digits: when the number's ulp is
// finer than the last place kept, rounding the shortest decimal s gives
// printf's exact result unless a rounding midpoint lies between s and the
// number. The number is within ulp/2 of s, so the cut is safe when the
// digits of s past it are more than an ulp away from the midpoint (twice
// what is needed, which absorbs the rounding of the floating comparison);
// otherwise the exact digits decide. Digits before the cut are not affected by the
// number lying just across a multiple of the last place: both round to it.
class RoundedDigits {
public:
    // x finite and above zero.
    explicit RoundedDigits(double x) : m_X(x), m_Decimal(ShortestDecimalOf(x)) {
        const auto bits = base::BitCast<std::uint64_t>(x);
        const auto biased = static_cast<int>(bits >> 52);
        m_Ulp = std::ldexp(1.0, biased == 0 ? -1074 : biased - 1075);
        char scratch[24];
        m_Count =
            static_cast<int>(scratch + sizeof scratch - DigitsBackwards(scratch + sizeof scratch, m_Decimal.digits));
    }

    // s rounded to a multiple of 10^-places: false when that may differ
    // from the number rounded so.
    bool ToPlaces(int places, std::uint64_t& rounded) const {
        if (places > kMaxPlaces || !(m_Ulp < 0.5 * kNegativePowers[places])) return false;
        return Cut(-m_Decimal.exponent - places, rounded);
    }
    // s rounded to `significant` digits (at least 1): the digits, and the
    // exponent of the first; false as above.
    bool ToSignificant(int significant, std::uint64_t& rounded, int& leadExponent) const {
        leadExponent = m_Decimal.exponent + m_Count - 1;
        if (significant > kMaxPlaces) return false;
        // Just below a power of ten the number's own last place is ten times finer than s's.
        const double lastPlace = Pow10(leadExponent - significant + 1) * (m_Decimal.digits == 1 ? 0.1 : 1.0);
        if (!(m_Ulp < 0.5 * lastPlace)) return false;
        if (!Cut(m_Count - significant, rounded)) return false;
        if (rounded == detail::kPowersOf10[significant]) {  // 9.99 up to 10.0
            rounded /= 10;
            ++leadExponent;
        }
        return true;
    }

private:
    static constexpr int kMaxPlaces = 19;
    static constexpr double kNegativePowers[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
                                                 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19};

    static double Pow10(int exponent) {
        if (exponent >= 0 && exponent <= kMaxPlaces) return static_cast<double>(detail::kPowersOf10[exponent]);
        if (exponent < 0 && exponent >= -kMaxPlaces) return kNegativePowers[-exponent];
        return std::pow(10.0, exponent);
    }

    // Drops the last `dropped` digits of s with rounding to nearest.
    bool Cut(int dropped, std::uint64_t& rounded) const {
        const std::uint64_t digits = m_Decimal.digits;
        if (dropped <= 0) {
            // s ends at or before the cut: the rest are zeros.
            if (-dropped > kMaxPlaces) return false;
            const std::uint64_t scale = detail::kPowersOf10[-dropped];
            if (digits > ~std::uint64_t{0} / scale) return false;
            rounded = digits * scale;
            return true;
        }
        if (dropped > kMaxPlaces) {
            // Every digit lies past the cut, far below its midpoint.
            rounded = 0;
            return true;
        }
        const std::uint64_t unit = detail::kPowersOf10[dropped];
        const std::uint64_t tail = digits % unit;
        const std::uint64_t half = unit / 2;
        const std::uint64_t gap = tail > half ? tail - half : half - tail;
        // gap × 10^exponent > ulp, relative to s (which is the number within ulp/2).
        if (!(static_cast<double>(gap) / static_cast<double>(digits) > m_Ulp / m_X)) return false;
        rounded = digits / unit + (tail > half ? 1 : 0);
        return true;
    }

    double m_X;
    ShortestDecimal m_Decimal;
    double m_Ulp = 0;
    int m_Count = 0;
};

// %.*f or %.*e of a finite non-zero number from its shortest digits, into
// text (room for 64); the length, or 0 when the exact digits must decide.
int RoundedChars(char* text, double value, std::chars_format format, int precision) {
    const RoundedDigits digits(std::fabs(value));
    char* o = text;
    if (std::signbit(value)) *o++ = '-';
    char scratch[24];
    char* const scratchEnd = scratch + sizeof scratch;
    std::uint64_t rounded = 0;
    if (format == std::chars_format::fixed) {
        if (!digits.ToPlaces(precision, rounded)) return 0;
        char* start = DigitsBackwards(scratchEnd, rounded);
        // At least one digit before the point.
        while (scratchEnd - start < precision + 1) *--start = '0';
        const auto whole = static_cast<std::size_t>(scratchEnd - start - precision);
        std::memcpy(o, start, whole);
        o += whole;
        if (precision > 0) {
            *o++ = '.';
            std::memcpy(o, start + whole, static_cast<std::size_t>(precision));
            o += precision;
        }
        return static_cast<int>(o - text);
    }
    int exponent = 0;
    if (!digits.ToSignificant(precision + 1, rounded, exponent)) return 0;
    const char* const start = DigitsBackwards(scratchEnd, rounded);
    *o++ = start[0];
    if (precision > 0) {
        *o++ = '.';
        std::memcpy(o, start + 1, static_cast<std::size_t>(precision));
        o += precision;
    }
    *o++ = 'e';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *o++ = '0';
    o = std::to_chars(o, o + 3, magnitude).ptr;
    return static_cast<int>(o - text);
}

// The precision forms: from the shortest digits where that is exact, else
// from every digit of the value.
std::to_chars_result PrecisionChars(char* first, char* last, double value, std::chars_format format, int precision) {
    if (precision < 0) precision = 6;
    const bool fixedOrScientific = format == std::chars_format::fixed || format == std::chars_format::scientific;
    if (fixedOrScientific && std::isfinite(value) && value != 0) {
        char text[64];
        const int length = RoundedChars(text, value, format, precision);
        if (length > 0) return CopyOut(first, last, text, static_cast<std::size_t>(length));
    }
    return ExactChars(first, last, value, format, precision);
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
            return ExactChars(first, last, static_cast<double>(value), std::chars_format::fixed, 0);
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
    return PrecisionChars(first, last, value, format, precision);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return PrecisionChars(first, last, static_cast<double>(value), format, precision);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return ReadChars(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ReadChars(first, last, value);
}

}  // namespace base
