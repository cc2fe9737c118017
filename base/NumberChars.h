#pragma once
// Numbers as text and back without the locale: the texts of std::to_chars
// and std::from_chars, with one implementation of the floating-point forms
// for every build (the browser build's C++ library has only the integer
// ones). Shortest round-trip digits come from Dragonbox; digits to a
// precision from those where that is exact, else from every digit of the
// value (hexadecimal from printf); reading from fast_float.
// Integers go straight to the standard functions, so templated callers can
// call base::ToChars and base::FromChars for every arithmetic type.

#include <charconv>
#include <concepts>
#include <cstdint>

namespace base {

// The shortest decimal that reads back as the number, the closest of those
// (ties to an even last digit).
struct ShortestDecimal {
    std::uint64_t digits = 0;   // without trailing zeros: at most 17 of them (9 for float)
    std::int32_t exponent = 0;  // the value is digits × 10^exponent
};

// For a finite number above zero.
ShortestDecimal ShortestDecimalOf(double positive);
ShortestDecimal ShortestDecimalOf(float positive);

// The shortest form: fixed or scientific, whichever is shorter (fixed on a
// tie), as std::to_chars(first, last, value) writes it.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// `format` is fixed, scientific or general with `precision` digits, as
// std::to_chars(first, last, value, format, precision) writes it.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);

// The general (fixed or scientific) form, as std::from_chars reads it,
// result_out_of_range included (the value is then left as it was).
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

template <std::integral Integer>
std::to_chars_result ToChars(char* first, char* last, Integer value) {
    return std::to_chars(first, last, value);
}

template <std::integral Integer>
std::from_chars_result FromChars(const char* first, const char* last, Integer& value) {
    return std::from_chars(first, last, value);
}

}  // namespace base
