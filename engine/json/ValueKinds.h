#pragma once
// What the JSON dialects can read and write, sorted into kinds, with the
// few container operations they need on std::map and base::Dictionary alike.

#include "base/DateTime.h"
#include "base/Dictionary.h"
#include "base/FieldTable.h"
#include "base/TypeTraits.h"
#include "engine/json/Node.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::json {

// A type that reads and writes itself: specialise with
//   template <class W> static void Write(W& writer, const T& value);  // the writer's sink calls
//   static void Read(const Node& node, T& value);
// Both dialects use it before any other rule.
template <class T>
struct JsonAdapter;

template <class T>
concept HasJsonAdapter = requires {
    sizeof(JsonAdapter<T>);
};

namespace kinds {

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E>
struct IsMap<base::Dictionary<K, V, H, E>> : std::true_type {};

}  // namespace kinds

// Numbers: the integers of base/TypeTraits.h (no bool, no character type).
using base::Integer;
template <class T>
concept Floating = std::is_same_v<T, float> || std::is_same_v<T, double>;
template <class T>
concept Enum = std::is_enum_v<T>;
template <class T>
concept Record = base::HasFieldTable<T>;
template <class T>
concept Optional = base::IsOptional<T>::value;
template <class T>
concept UniquePtr = base::IsUniquePtr<T>::value;
template <class T>
concept SharedPtr = base::IsSharedPtr<T>::value;
// A reference that may be null and owns a heap object.
template <class T>
concept Pointer = UniquePtr<T> || SharedPtr<T>;
template <class T>
concept List = base::IsVector<T>::value;
template <class T>
concept FixedArray = base::IsStdArray<T>::value;
template <class T>
concept Map = kinds::IsMap<T>::value;
template <class T>
concept MapKey = std::is_same_v<T, std::string> || Integer<T> || Enum<T>;
template <class T>
concept NodeValue = std::is_same_v<T, Node>;
template <class T>
concept Date = std::is_same_v<T, base::DateTime>;

// Booleans, numbers and texts: written the same way by every dialect.
template <class T>
concept Plain = std::is_same_v<T, bool> || Integer<T> || Floating<T> || std::is_same_v<T, std::string>;

template <class Sink, Plain T>
void WritePlain(Sink& sink, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        sink.Bool(value);
    } else if constexpr (Integer<T> && std::is_signed_v<T>) {
        sink.Int(value);
    } else if constexpr (Integer<T>) {
        sink.UInt(value);
    } else if constexpr (std::is_same_v<T, float>) {
        sink.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        sink.Double(value);
    } else {
        sink.String(value);
    }
}

// ---- maps ----

template <Map M>
void MapSet(M& map, typename M::key_type key, typename M::mapped_type value) {
    if constexpr (requires { map.Set(std::move(key), std::move(value)); }) {
        map.Set(std::move(key), std::move(value));
    } else {
        map.insert_or_assign(std::move(key), std::move(value));
    }
}

template <Map M>
typename M::mapped_type* MapFind(M& map, const typename M::key_type& key) {
    if constexpr (requires { map.Find(key); }) {
        return map.Find(key);
    } else {
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
}

template <Map M>
void MapClear(M& map) {
    if constexpr (requires { map.Clear(); }) {
        map.Clear();
    } else {
        map.clear();
    }
}

template <Map M>
bool MapEmpty(const M& map) {
    return map.begin() == map.end();
}

}  // namespace engine::json
