#pragma once
// The kinds of C++ types the lean reader and writer tell apart.

#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/collections/HashMap.h"
#include "core/json/JsonShared.h"
#include "core/text/TypeMembers.h"

namespace Quellix::Ostrel::json_traits {

template <class T>
struct IsHashMap : std::false_type {};
template <class K, class V>
struct IsHashMap<HashMap<K, V>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsUnique : std::false_type {};
template <class T, class D>
struct IsUnique<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct IsJsonShared : std::false_type {};
template <class T>
struct IsJsonShared<JsonShared<T>> : std::true_type {};

using ::Quellix::Ostrel::detail::IsVector;

template <class T>
struct IsStdArray : std::false_type {};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

template <class T>
concept Character = std::is_same_v<T, char> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !Character<T>;

}  // namespace Quellix::Ostrel::json_traits
