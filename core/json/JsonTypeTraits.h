#pragma once
// The kinds of C++ types the lean reader and writer tell apart.

#include <type_traits>

#include "base/TypeTraits.h"
#include "core/collections/HashMap.h"
#include "core/json/JsonShared.h"
#include "core/text/TypeMembers.h"

namespace Quellix::Ostrel::json_traits {

template <class T>
struct IsHashMap : std::false_type {};
template <class K, class V>
struct IsHashMap<HashMap<K, V>> : std::true_type {};

template <class T>
struct IsJsonShared : std::false_type {};
template <class T>
struct IsJsonShared<JsonShared<T>> : std::true_type {};

// The standard kinds, numbers and characters as base/TypeTraits.h sorts them.
using base::Character;
using base::Integer;
using base::IsOptional;
using base::IsStdArray;
using base::IsVector;
template <class T>
using IsShared = base::IsSharedPtr<T>;
template <class T>
using IsUnique = base::IsUniquePtr<T>;

}  // namespace Quellix::Ostrel::json_traits
