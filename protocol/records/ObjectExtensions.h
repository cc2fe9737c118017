#pragma once
// Text forms of record fields for logs: collections element by element, and
// every other value as its own text (enumerations by member name, floats in
// their shortest round-trip form, booleans as "True"/"False", compressed
// fields as their value).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Dictionary.h"
#include "base/DisplayString.h"
#include "base/FieldTable.h"
#include "base/NumberFormat.h"
#include "engine/math/Vector2.h"

namespace Vornak::Common::Extensions {

class ObjectExtensions {
public:
    ObjectExtensions() = delete;

    template <class T>
    static std::string ToStringDetailed(const T& value) {
        return OwnText(value);
    }
    template <class T>
    static std::string ToStringDetailed(const std::optional<T>& value) {
        return value ? ToStringDetailed(*value) : "null";
    }
    static std::string ToStringDetailed(std::nullptr_t) { return "null"; }
    template <class T>
    static std::string ToStringDetailed(const std::vector<T>& list) {
        return ListToString(list);
    }
    template <class K, class V, class H, class E>
    static std::string ToStringDetailed(const base::Dictionary<K, V, H, E>& dictionary) {
        return DictionaryToString(dictionary);
    }

    // "{ key: value, key: value }"; "{}" when empty.
    template <class K, class V, class H, class E>
    static std::string DictionaryToString(const base::Dictionary<K, V, H, E>& dictionary) {
        std::string text = "{";
        size_t left = dictionary.Count();
        for (const auto& [key, value] : dictionary) {
            text += " " + ToStringDetailed(key) + ": " + ToStringDetailed(value) + (--left > 0 ? "," : " ");
        }
        return text + "}";
    }
    // "{ a, b }"; "{}" when empty.
    template <class T>
    static std::string ListToString(const std::vector<T>& list) {
        return SequenceToString(list);
    }
    template <class T>
    static std::string ArrayToString(std::span<const T> array) {
        return SequenceToString(array);
    }

    // A value's own text.
    template <class T>
    static std::string OwnText(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            if constexpr (base::HasEnumNames<T>) {
                if (const auto name = base::EnumNamesOf<T>.NameOf(value)) return std::string(*name);
            }
            return base::ToString(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (
            requires { value.Value().x; } || requires { value.Value() + 0.0f; }) {
            return OwnText(value.Value());  // a compressed field prints its value
        } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            return "(" + base::ToString(value.x) + ", " + base::ToString(value.y) + ")";
        } else if constexpr (std::is_arithmetic_v<T>) {
            return base::ToString(value);
        } else {
            using base::ToDisplayString;
            return ToDisplayString(value);
        }
    }

    // Binary digits without leading zeros ("0" for none), as flag sets print.
    template <class E>
    static std::string BinaryDigits(E flags) {
        using Integer =
            typename std::conditional_t<std::is_enum_v<E>, std::underlying_type<E>, std::type_identity<E>>::type;
        auto bits = static_cast<std::make_unsigned_t<Integer>>(flags);
        if (bits == 0) return "0";
        std::string text;
        for (; bits != 0; bits >>= 1) text.insert(text.begin(), (bits & 1) != 0 ? '1' : '0');
        return text;
    }

private:
    template <class Sequence>
    static std::string SequenceToString(const Sequence& sequence) {
        std::string text = "{";
        size_t left = std::size(sequence);
        for (const auto& element : sequence) text += " " + ToStringDetailed(element) + (--left > 0 ? "," : " ");
        return text + "}";
    }
};

}  // namespace Vornak::Common::Extensions
