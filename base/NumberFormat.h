#pragma once
// Numbers as the runtime's ToString(format) writes them (invariant culture
// unless another NumberFormatInfo is given).
//
// Standard formats: "G"/"G<n>", "R", "F<n>", "N<n>", "D<n>" (integers),
// "X<n>"/"x<n>" (integers, two's complement of the type's width), "B<n>"
// (integers), "E<n>"/"e<n>", "P<n>", "C<n>"; any other text is a custom
// format ("0", "00", "0.00", "#,##0", "0.#", "0%", "0.00E+00", sections
// split by ';', quoted literals, '\' escapes).
//
// Floating-point rules:
// - no format, "G" and "R" give the shortest text that reads back to the
//   same value (of float for float), switching to "E+XX" form when the
//   integer digits outnumber both those digits and 15 (7 for float), and
//   below 1E-04 ("1E+15", "12345678901234568", "1E+07" for a float, "1E-05");
// - precision formats round half away from zero on the exact decimal value
//   of the binary number: 2.675 is really 2.67499999..., so "F2" gives
//   "2.67", while 0.125 is exact and gives "0.13";
// - custom formats first take 15 significant digits (7 for float), then
//   round those half away from zero, so "0.00" of 2.675 is "2.68";
// - the sign of negative zero is kept: "-0", "-0.00";
// - NaN and infinities print their symbols whatever the format.
// Errors: FormatException "Format specifier was invalid." for a standard
// letter the type does not know, or a precision above 99.
//
// The Append forms write into the caller's string without other
// allocations; the ToString forms return a new one.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/NumberFormatInfo.h"
#include "base/TypeTraits.h"

namespace base {

namespace detail {
// `bits` is the value's two's complement bit pattern, zero-extended.
void AppendInteger(std::string& out, std::uint64_t bits, bool isSigned, int byteWidth, std::string_view format,
                   const NumberFormatInfo& info);
}  // namespace detail

void AppendNumber(std::string& out, double value, std::string_view format = {},
                  const NumberFormatInfo& info = NumberFormatInfo::Invariant());
void AppendNumber(std::string& out, float value, std::string_view format = {},
                  const NumberFormatInfo& info = NumberFormatInfo::Invariant());

template <Integer T>
void AppendNumber(std::string& out, T value, std::string_view format = {},
                  const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    using U = std::make_unsigned_t<T>;
    detail::AppendInteger(out, static_cast<std::uint64_t>(static_cast<U>(value)), std::is_signed_v<T>,
                          static_cast<int>(sizeof(T)), format, info);
}

template <typename T>
requires Integer<T> || std::same_as<T, double> || std::same_as<T, float> std::string ToString(
    T value, std::string_view format = {}, const NumberFormatInfo& info = NumberFormatInfo::Invariant()) {
    std::string text;
    AppendNumber(text, value, format, info);
    return text;
}

// The runtime's Boolean text, "True" or "False".
inline std::string ToString(bool value) { return value ? "True" : "False"; }

}  // namespace base
