#pragma once
// Two small collection helpers: IsEmpty, and a typed lookup Find in a
// dictionary of loosely typed values (std::any, as the JSON reader makes them).

#include <any>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>

#include "core/text/ChangeType.h"

namespace Quellix::Ostrel {

class Lists {
public:
    // True for an absent collection or one without elements.
    template <class Collection>
    static bool IsEmpty(const Collection* list) {
        return list == nullptr || std::begin(*list) == std::end(*list);
    }
    template <class Collection>
    static bool IsEmpty(const Collection& list) {
        return std::begin(list) == std::end(list);
    }

    // The entry under key as a T. An absent map, a missing key, an absent
    // value or one that is not convertible: false and the default of T. A
    // convertible value that does not convert (text that is not a number, a
    // number out of range) raises the conversion's error.
    template <class T, class Map, class Key>
    static bool Find(const Map* map, const Key& key, T& item) {
        item = T{};
        if (map == nullptr) return false;
        const auto* stored = Lookup(*map, key);
        return stored != nullptr && FromStored(*stored, item);
    }

private:
    template <class Map, class Key>
    static auto Lookup(const Map& map, const Key& key) {
        if constexpr (requires { map.FindPtr(key); }) {
            return map.FindPtr(key);
        } else {
            const auto it = map.find(key);
            return it == map.end() ? nullptr : &it->second;
        }
    }

    template <class T, class Stored>
    static bool FromStored(const Stored& stored, T& item) {
        if constexpr (std::is_same_v<Stored, std::any>) {
            if (!stored.has_value()) return false;
            if (const T* exact = std::any_cast<T>(&stored)) {
                item = *exact;
                return true;
            }
            if constexpr (ConvertibleKind<T>) {
                return FromAny<T, bool, char, signed char, unsigned char, int16_t, uint16_t, int32_t, uint32_t, long,
                               unsigned long, long long, unsigned long long, float, double, std::string>(stored, item);
            }
            return false;
        } else if constexpr (std::is_convertible_v<const Stored&, T> &&
                             !(ConvertibleKind<T> && ConvertibleKind<Stored>)) {
            item = stored;
            return true;
        } else if constexpr (ConvertibleKind<T> && ConvertibleKind<Stored>) {
            item = ChangeType<T>(stored);
            return true;
        } else {
            return false;
        }
    }

    template <class T, class First, class... Rest>
    static bool FromAny(const std::any& stored, T& item) {
        if (const First* value = std::any_cast<First>(&stored)) {
            item = ChangeType<T>(*value);
            return true;
        }
        if constexpr (sizeof...(Rest) > 0) {
            return FromAny<T, Rest...>(stored, item);
        } else {
            return false;
        }
    }
};

}  // namespace Quellix::Ostrel
