/*
 * Rounds floating-point numbers to whole numbers or to decimal places under a chosen midpoint
 * rule. The public overloads supply the type's digit limit and size threshold; the digits path
 * checks the count, scales up by a power of ten, uses the same whole-number rounding as the other
 * path, and scales back.
 */
#include "base/Rounding.h"

#include <cmath>
#include <string>

#include "base/Exceptions.h"

namespace base {
namespace {

template <typename T>
T RoundWhole(T value, MidpointRounding mode) {
    switch (mode) {
        case MidpointRounding::ToEven: {
            // Independent of the floating-point environment's rounding mode.
            const T rounded = std::round(value);
            // Only an exact half needs the even rule: 2.5 halves to 1.25, rounds to 1 and doubles
            // to 2, while 3.5 goes through 1.75 and 2 to 4. An infinity minus itself is NaN, which
            // differs from 0.5, so it leaves here.
            if (std::fabs(value - std::trunc(value)) != T(0.5)) return rounded;
            return T(2) * std::round(value / T(2));
        }
        case MidpointRounding::AwayFromZero: return std::round(value);
        case MidpointRounding::ToZero: return std::trunc(value);
        case MidpointRounding::ToNegativeInfinity: return std::floor(value);
        case MidpointRounding::ToPositiveInfinity: return std::ceil(value);
    }
    throw ArgumentException("The value '" + std::to_string(static_cast<int>(mode)) +
                                "' is not valid for this usage of the type MidpointRounding.",
                            "mode");
}

template <typename T>
T RoundDigits(T value, int digits, MidpointRounding mode, int maxDigits, T limit, const char* digitsMessage) {
    if (digits < 0 || digits > maxDigits) throw ArgumentOutOfRangeException("digits", digitsMessage);
    // NaN fails this comparison and stays NaN through the scaling below.
    if (std::fabs(value) >= limit) return RoundWhole(value, mode);  // validates the mode
    T power10 = 1;
    for (int i = 0; i < digits; ++i) power10 *= T(10);
    return RoundWhole(value * power10, mode) / power10;
}

}  // namespace

double Round(double value, MidpointRounding mode) { return RoundWhole(value, mode); }

float Round(float value, MidpointRounding mode) { return RoundWhole(value, mode); }

double Round(double value, int digits, MidpointRounding mode) {
    return RoundDigits(value, digits, mode, 15, 1e16, "Rounding digits must be between 0 and 15, inclusive.");
}

float Round(float value, int digits, MidpointRounding mode) {
    return RoundDigits(value, digits, mode, 6, 1e8f, "Rounding digits must be between 0 and 6, inclusive.");
}

}  // namespace base
