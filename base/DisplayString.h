#pragma once
// The text of a value in error messages (a dictionary's key, for instance),
// as C#'s ToString() would give it in the invariant culture, kept simple.
//
// Overloadable: a type or enumeration gets its own text by declaring
// `std::string ToDisplayString(T)` in its namespace (found by argument-
// dependent lookup); a type with a `ToString()` member uses that. Call it
// unqualified after `using base::ToDisplayString;`. Enumerations without an
// overload print their number.

#include "base/NumberFormat.h"
#include "base/Utf.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace base {

inline std::string ToDisplayString(std::string_view text) { return std::string(text); }
inline std::string ToDisplayString(const std::string& text) { return text; }
inline std::string ToDisplayString(const char* text) { return text ? text : ""; }
inline std::string ToDisplayString(bool value) { return value ? "True" : "False"; }
inline std::string ToDisplayString(char c) { return std::string(1, c); }
inline std::string ToDisplayString(char16_t c) { return Utf16ToUtf8(std::u16string_view(&c, 1)); }

template <typename T>
requires std::integral<T> &&(!std::same_as<T, bool>)&&(!std::same_as<T, char>)&&(!std::same_as<T, char16_t>)std::string
    ToDisplayString(T value) {
    return std::to_string(value);
}

// The runtime's default text: the shortest that reads back to the same value.
inline std::string ToDisplayString(float value) { return ToString(value); }
inline std::string ToDisplayString(double value) { return ToString(value); }

template <typename T>
requires std::is_enum_v<T> std::string ToDisplayString(T value) {
    using Underlying = std::underlying_type_t<T>;
    if constexpr (std::is_signed_v<Underlying>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        return std::to_string(static_cast<unsigned long long>(value));
    }
}

template <typename T>
requires requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
}
std::string ToDisplayString(const T& value) { return value.ToString(); }

}  // namespace base
