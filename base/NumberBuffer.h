#pragma once
// Internal to the number formatting: a number as decimal digits and a
// decimal exponent, the form every numeric format is written from.

#include <string>
#include <string_view>

#include "base/NumberFormatInfo.h"

namespace base::detail {

struct NumberBuffer {
    // Enough for every significant digit of a double's exact value (767).
    static constexpr int Capacity = 800;

    // value = 0.d1d2d3... x 10^scale; digits[count] is '\0', no leading
    // zeros. Left uninitialised: Load writes what is read.
    char digits[Capacity + 1];
    int count = 0;
    int scale = 0;
    bool negative = false;
    // Floating-point numbers keep the sign of a value that rounds to zero.
    bool isFloatingPoint = false;

    // Reads digits as std::to_chars writes them: [-]ddd[.ddd][e(+|-)dd].
    // Trailing zeros are kept only when `keepTrailingZeros` is set.
    void Load(std::string_view text, bool keepTrailingZeros = false);
    // The same for std::to_chars' scientific form only ([-]d[.ddd]e(+|-)dd), faster.
    void LoadScientific(std::string_view text);
};

// Cuts the digits to `pos` places; with `isCorrectlyRounded` false the cut
// rounds half away from zero on the digits, otherwise it only truncates
// (the digits were already rounded where they were made).
void RoundNumber(NumberBuffer& number, int pos, bool isCorrectlyRounded);

// "E", the sign and at least `minDigits` digits of the exponent.
void AppendExponent(std::string& out, const NumberFormatInfo& info, int value, char expChar, int minDigits,
                    bool positiveSign);

// Formats by a custom format ("#,##0.00;(#)"); rounds the digits itself.
void AppendCustomFormat(std::string& out, NumberBuffer& number, std::string_view format, const NumberFormatInfo& info);

}  // namespace base::detail
