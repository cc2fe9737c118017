#pragma once
// Which standard kind a template argument is, for the code that treats
// values by kind (number formatting, both JSON dialects, comparators, type
// names): one definition each, so that they all sort a type alike.

#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace base {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T, class D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The character types: their values are characters (or code units of a
// text), never numbers.
template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
    std::same_as<T, char32_t> || std::same_as<T, wchar_t>;

// The integer types that read, write and format as numbers: every integral
// type but bool and the character types (signed char and unsigned char are
// the runtime's sbyte and byte).
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !Character<T>;

}  // namespace base
