#pragma once
// Numbers read as the runtime's int.Parse, long.Parse, float.Parse,
// double.Parse (and the other integer widths) read them, invariant culture
// unless another NumberFormatInfo is given.
//
// Defaults: integers take NumberStyles::Integer (white space around, a
// leading sign); float and double take Float | AllowThousands (also a
// decimal point, an exponent, group separators, and the words "NaN",
// "Infinity", "-Infinity" in any letter case). Integer styles that allow a
// point accept fraction digits only when they are zeros ("1.0" is 1, "1.5"
// overflows). Floating-point overflow gives infinity, underflow zero; "-0"
// gives negative zero. Hexadecimal (AllowHexSpecifier) reads the bits of
// the type's width, so "FFFFFFFF" is -1 for a 32-bit signed integer.
//
// Errors: FormatException "Input string was not in a correct format." for
// text that is not a number; OverflowException "Value was either too large
// or too small for an Int32." (and the other types' texts) for a number out
// of the type's range; ArgumentException for a style the type cannot take.

#include <concepts>
#include <cstdint>
#include <string_view>

#include "base/EnumFlags.h"
#include "base/NumberFormat.h"
#include "base/NumberFormatInfo.h"

namespace base {

enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    AllowHexSpecifier = 512,
    Integer = 7,
    HexNumber = 515,
    Number = 111,
    Float = 167,
    Currency = 383,
    Any = 511,
};

VORNAK_FLAG_OPERATORS(NumberStyles)

template <typename T>
concept ParsableNumber = Integer<T> || std::same_as<T, float> || std::same_as<T, double>;

template <ParsableNumber T>
constexpr NumberStyles DefaultNumberStyles =
    std::floating_point<T> ? NumberStyles::Float | NumberStyles::AllowThousands : NumberStyles::Integer;

namespace detail {
enum class ParseStatus { Ok, Format, Overflow };

// `byteWidth` and `isSigned` describe the target integer type.
ParseStatus ParseInteger(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, int byteWidth,
                         bool isSigned, std::uint64_t& bits);
ParseStatus ParseFloating(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, double& result);
ParseStatus ParseFloating(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, float& result);
// Throws the error of a failed status for a target of the given kind.
[[noreturn]] void ThrowParseError(ParseStatus status, int byteWidth, bool isSigned);

template <typename T>
ParseStatus Parse(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, T& result) {
    if constexpr (std::floating_point<T>) {
        return ParseFloating(text, styles, info, result);
    } else {
        std::uint64_t bits = 0;
        const ParseStatus status =
            ParseInteger(text, styles, info, static_cast<int>(sizeof(T)), std::is_signed_v<T>, bits);
        if (status == ParseStatus::Ok) result = static_cast<T>(bits);
        return status;
    }
}
}  // namespace detail

// The runtime's Parse: the value, or the errors above.
template <ParsableNumber T>
T ParseNumber(std::string_view text, NumberStyles styles = DefaultNumberStyles<T>,
              const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    T result{};
    const detail::ParseStatus status = detail::Parse(text, styles, info, result);
    if (status != detail::ParseStatus::Ok) {
        detail::ThrowParseError(status, std::floating_point<T> ? 0 : static_cast<int>(sizeof(T)), std::is_signed_v<T>);
    }
    return result;
}

// The runtime's TryParse: false and a zero result where Parse would throw a
// format or overflow error (an unusable style still throws).
template <ParsableNumber T>
bool TryParseNumber(std::string_view text, T& result, NumberStyles styles = DefaultNumberStyles<T>,
                    const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    result = T{};
    T value{};
    if (detail::Parse(text, styles, info, value) != detail::ParseStatus::Ok) return false;
    result = value;
    return true;
}

}  // namespace base
