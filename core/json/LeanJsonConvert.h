#pragma once
// How the lean reader turns parsed values (JsonContainers.h) into typed
// objects: records are filled field by field from a map, matching the exact
// field names of their field table; every value is converted with the table
// of ConvertValue below. A field whose value does not convert keeps what it
// held.
//
// ConvertValue<T>(value), by target and parsed kind:
//   bool        bool: same; integer: != 0; double: != 0.0; text: false when
//               empty or starting with '0', 'f' or 'F'
//   character   bool: 1 or 0; integer: range-checked; text: first character
//   integers    bool: 1 or 0; integer: range-checked; double: nearest, halves
//               to even, range-checked; text: invariant parse ("" is 0)
//   floating    bool: 1 or 0; numbers converted; text: invariant parse ("" is 0)
//   enumeration as its underlying integer, and a text also by member name
//   date-time   integer: its 64-bit binary form; double: Unix seconds;
//               text: ISO 8601 round-trip form
//   text        "true"/"false", invariant decimal, "R" round-trip, the same,
//               or a container's type name
//   others      IReadJson types read themselves; maps fill records and maps;
//               lists fill lists and arrays; otherwise a constructor taking
//               the value
// Absent values give the type's default. Errors are base exceptions
// (InvalidCastException, FormatException, OverflowException).

#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"
#include "base/Dictionary.h"
#include "base/Exceptions.h"
#include "base/FieldTable.h"
#include "base/Utf.h"
#include "core/json/IReadJson.h"
#include "core/json/JsonContainers.h"
#include "core/json/JsonTypeTraits.h"
#include "core/log/Qonsole.h"
#include "core/text/ChangeType.h"
#include "core/text/Strings.h"
#include "core/text/TypeMembers.h"
#include "core/time/DateTimes.h"
#include "engine/object/LayerMask.h"

namespace Quellix::Ostrel {

namespace lean_convert {

using json_traits::Character;
using json_traits::Integer;
using json_traits::IsHashMap;
using json_traits::IsOptional;
using json_traits::IsShared;
using json_traits::IsStdArray;
using json_traits::IsUnique;
using json_traits::IsVector;

template <class M>
struct MappedType {
    using type = typename M::mapped_type;
};
template <class K, class V>
struct MappedType<HashMap<K, V>> {
    using type = V;
};

template <class T>
struct IsTextMap : std::false_type {};
template <class V>
struct IsTextMap<HashMap<std::string, V>> : std::true_type {};
template <class V, class C, class A>
struct IsTextMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsTextMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};
template <class V, class H, class E>
struct IsTextMap<base::Dictionary<std::string, V, H, E>> : std::true_type {};

template <class T>
concept ListTarget = IsVector<T>::value || IsStdArray<T>::value;

// The parsed kinds, with the runtime's type codes that messages print.
enum class Kind : int32_t { None = 0, Container = 1, Bool = 3, Integer = 11, Double = 14, Text = 18, Other = -1 };

inline Kind KindOf(const std::any& value) {
    if (!value.has_value()) return Kind::None;
    if (std::any_cast<std::string>(&value)) return Kind::Text;
    if (std::any_cast<int64_t>(&value)) return Kind::Integer;
    if (std::any_cast<double>(&value)) return Kind::Double;
    if (std::any_cast<bool>(&value)) return Kind::Bool;
    if (AsJsonObject(value) || AsJsonArray(value)) return Kind::Container;
    return Kind::Other;
}

[[noreturn]] inline void ThrowCast(const std::any& value, const std::type_info& target) {
    throw base::InvalidCastException("Invalid cast from '" + TypeMembers::NiceName(value.type()) + "' to '" +
                                     TypeMembers::NiceName(target) + "'.");
}

}  // namespace lean_convert

class LeanJsonConvert {
public:
    template <class T>
    static T ConvertValue(const std::any& value);

    // Fills target from the parsed map `data`; true when at least one field
    // matched (or the target read itself, or took the map's entries).
    template <class T>
    static bool ReflectFields(const std::any& data, T& target);

    // DeserializeStream's rule: the value itself when it is a T or none; a
    // new T, filled when the value is a map; the value unconverted (after a
    // warning) when T cannot be made.
    template <class T>
    static std::any FromParsed(std::any parsed);

    // TryDeserializeStream's rule.
    template <class T>
    static bool TryFromParsed(const std::any& parsed, T& obj);

private:
    template <class T>
    static T Construct() {
        if constexpr (std::is_default_constructible_v<T>) {
            return T{};
        } else {
            return base::FieldAccess::Construct<T>();
        }
    }
    template <class T>
    static T Absent();
    template <class T>
    static T Container(const std::any& value);
    template <class T>
    static T Plain(const std::any& value);
    template <class T>
    static T ConstructWith(const std::any& value);
    template <class M>
    static bool AddEntries(const JsonObject& from, M& to);
    template <class L>
    static L ConvertList(const JsonArray& from);
};

// ---------------------------------------------------------------------------

template <class T>
T LeanJsonConvert::Absent() {
    using namespace lean_convert;
    if constexpr (IsShared<T>::value) {
        using E = typename T::element_type;
        if constexpr (std::is_default_constructible_v<E> && !std::is_abstract_v<E>) {
            return std::make_shared<E>();
        } else {
            return nullptr;
        }
    } else if constexpr (IsUnique<T>::value) {
        using E = typename T::element_type;
        if constexpr (std::is_default_constructible_v<E> && !std::is_abstract_v<E>) {
            return std::make_unique<E>();
        } else {
            return nullptr;
        }
    } else {
        return Construct<T>();
    }
}

template <class T>
T LeanJsonConvert::ConvertValue(const std::any& value) {
    using namespace lean_convert;
    if constexpr (std::is_same_v<T, std::any>) {
        return value;
    } else {
        if (!value.has_value()) return Absent<T>();
        if constexpr (std::is_copy_constructible_v<T>) {
            if (const T* same = std::any_cast<T>(&value)) return *same;
        }
        const Kind kind = KindOf(value);
        const auto* text = std::any_cast<std::string>(&value);
        const auto* integer = std::any_cast<int64_t>(&value);
        const auto* real = std::any_cast<double>(&value);
        const auto* flag = std::any_cast<bool>(&value);
        if constexpr (IsOptional<T>::value) {
            return T(ConvertValue<typename T::value_type>(value));
        } else if constexpr (IsShared<T>::value) {
            using E = std::remove_const_t<typename T::element_type>;
            return std::make_shared<E>(ConvertValue<E>(value));
        } else if constexpr (IsUnique<T>::value) {
            using E = typename T::element_type;
            return std::make_unique<E>(ConvertValue<E>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            if (integer) return *integer != 0;
            if (real) return *real != 0.0;
            if (text) return !(text->empty() || (*text)[0] == '0' || (*text)[0] == 'f' || (*text)[0] == 'F');
            ThrowCast(value, typeid(T));
        } else if constexpr (Character<T>) {
            // char and char8_t hold one byte of a UTF-8 text; the others a code point (char16_t a UTF-16 unit).
            constexpr bool byte = std::is_same_v<T, char> || std::is_same_v<T, char8_t>;
            if (flag) return static_cast<T>(*flag ? 1 : 0);
            if (integer) {
                constexpr int64_t top = byte ? 255 : (std::is_same_v<T, char16_t> ? 0xFFFF : 0x10FFFF);
                if (*integer < 0 || *integer > top)
                    throw base::OverflowException("Value was either too large or too small for a character.");
                return static_cast<T>(*integer);
            }
            if (text) {
                if (text->empty()) return T{};
                if constexpr (byte) {
                    return static_cast<T>((*text)[0]);
                } else {
                    size_t index = 0;
                    const char32_t first = base::DecodeUtf8(*text, index);
                    // A character beyond the 16-bit range gives its high half, as a UTF-16 text would.
                    if (std::is_same_v<T, char16_t> && first >= 0x10000)
                        return static_cast<T>(0xD800 + ((first - 0x10000) >> 10));
                    return static_cast<T>(first);
                }
            }
            ThrowCast(value, typeid(T));
        } else if constexpr (Integer<T> || std::is_floating_point_v<T>) {
            if (flag) return static_cast<T>(*flag ? 1 : 0);
            if (integer) return ChangeType<T>(*integer);
            if (real) return ChangeType<T>(*real);
            if (text) return text->empty() ? T{} : ChangeType<T>(*text);
            ThrowCast(value, typeid(T));
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if (text) {
                // Written by name, so read by name (then as a number, as the runtime's Enum.Parse does).
                if constexpr (base::HasEnumNames<T>) {
                    if (const auto named = base::EnumNamesOf<T>.Parse(*text)) return *named;
                }
            }
            return static_cast<T>(ConvertValue<U>(value));
        } else if constexpr (std::is_same_v<T, base::DateTime>) {
            if (integer) return base::DateTime::FromBinary(*integer);
            if (real) return DateTimes::FromUnixSeconds(*real);
            if (text) return DateTimes::FromISO8601(*text);
            ThrowCast(value, typeid(T));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (flag) return *flag ? "true" : "false";
            if (integer) return std::to_string(*integer);
            if (real) return Strings::ToInvariant(*real);
            if (kind == Kind::Container)
                return TypeMembers::NiceName(AsJsonObject(value) ? typeid(JsonObject) : typeid(JsonArray));
            return TypeMembers::NiceName(value.type());
        } else if (kind == Kind::Container) {
            return Container<T>(value);
        } else {
            return Plain<T>(value);
        }
    }
}

// A map or a list into a type of the other kinds.
template <class T>
T LeanJsonConvert::Container(const std::any& value) {
    using namespace lean_convert;
    if constexpr (std::is_base_of_v<IReadJson, T>) {
        T target = Construct<T>();
        if (target.ReadJson(value)) return target;
    }
    if (const JsonObjectPtr* map = AsJsonObject(value)) {
        if constexpr (std::is_same_v<T, JsonObject>) {
            return **map;
        } else if constexpr (std::is_default_constructible_v<T> || base::HasFieldTable<T>) {
            T target = Construct<T>();
            ReflectFields(value, target);
            return target;
        }
    } else if (const JsonArrayPtr* list = AsJsonArray(value)) {
        if constexpr (std::is_same_v<T, JsonArray>) {
            return **list;
        } else if constexpr (ListTarget<T>) {
            return ConvertList<T>(**list);
        }
    }
    return Plain<T>(value);
}

// A plain value into a type of the other kinds: one that reads itself, or
// one with a constructor taking the value (a record's member-wise
// initialisation is no such constructor).
template <class T>
T LeanJsonConvert::Plain(const std::any& value) {
    if constexpr (std::is_base_of_v<IReadJson, T>) {
        T target = Construct<T>();
        if (target.ReadJson(value)) return target;
    }
    if constexpr (std::is_same_v<T, engine::LayerMask>) {
        return engine::LayerMask(ConvertValue<int32_t>(value));
    } else if constexpr (lean_convert::ListTarget<T> || lean_convert::IsHashMap<T>::value ||
                         requires { typename T::mapped_type; }) {
        // A container's capacity constructor would take a number as its size.
        lean_convert::ThrowCast(value, typeid(T));
    } else if constexpr (!std::is_aggregate_v<T>) {
        return ConstructWith<T>(value);
    } else {
        lean_convert::ThrowCast(value, typeid(T));
    }
}

template <class T>
T LeanJsonConvert::ConstructWith(const std::any& value) {
    if constexpr (std::is_constructible_v<T, const std::string&>) {
        if (const auto* text = std::any_cast<std::string>(&value)) return T(*text);
    }
    if constexpr (std::is_constructible_v<T, int64_t>) {
        if (const auto* integer = std::any_cast<int64_t>(&value)) return T(*integer);
    }
    if constexpr (std::is_constructible_v<T, double>) {
        if (const auto* real = std::any_cast<double>(&value)) return T(*real);
    }
    if constexpr (std::is_constructible_v<T, bool>) {
        if (const auto* flag = std::any_cast<bool>(&value)) return T(*flag);
    }
    lean_convert::ThrowCast(value, typeid(T));
}

template <class L>
L LeanJsonConvert::ConvertList(const JsonArray& from) {
    using E = typename L::value_type;
    L result{};
    if constexpr (lean_convert::IsVector<L>::value) {
        result.reserve(from.size());
        for (const auto& element : from) result.push_back(ConvertValue<E>(element));
    } else {
        // A fixed array takes as many elements as it has room for.
        for (size_t i = 0; i < from.size() && i < result.size(); ++i) result[i] = ConvertValue<E>(from[i]);
    }
    return result;
}

template <class M>
bool LeanJsonConvert::AddEntries(const JsonObject& from, M& to) {
    using V = typename lean_convert::MappedType<M>::type;
    if (from.Count() == 0) return true;
    auto walk = const_cast<JsonObject&>(from).GetEnumerator();
    bool all = true;
    while (walk.Advance()) {
        const auto entry = walk.Current();
        if constexpr (lean_convert::IsHashMap<M>::value) {
            to.Add(entry.first, ConvertValue<V>(entry.second));  // a present key keeps its value
        } else if constexpr (requires { to.TryAdd(entry.first, std::declval<V>()); }) {
            all = to.TryAdd(entry.first, ConvertValue<V>(entry.second)) && all;
        } else {
            // Adding a key that is there already fails, as for the runtime's dictionaries.
            all = to.emplace(entry.first, ConvertValue<V>(entry.second)).second && all;
        }
    }
    return all;
}

template <class T>
bool LeanJsonConvert::ReflectFields(const std::any& data, T& target) {
    const JsonObjectPtr* map = AsJsonObject(data);
    if (map == nullptr) return false;
    if constexpr (std::is_base_of_v<IReadJson, T>) {
        try {
            return target.ReadJson(data);
        } catch (...) {
            return false;
        }
    } else if constexpr (lean_convert::IsTextMap<T>::value) {
        try {
            return AddEntries(**map, target);
        } catch (...) {
            return false;
        }
    } else if constexpr (base::HasFieldTable<T>) {
        const JsonObject& fields = **map;
        const int32_t entries = fields.Count();
        int32_t matched = 0;
        base::FieldTableOf<T>.ForEach([&](const auto& member) {
            using E = std::remove_cvref_t<decltype(member)>;
            if constexpr (E::kIsField) {
                if (matched >= entries || member.info.Has(base::MemberFlags::NotSerialized)) return;
                const std::any* found = fields.FindPtr(std::string(member.info.name));
                if (found == nullptr) return;
                ++matched;
                try {
                    member.Set(target, ConvertValue<typename E::Type>(*found));
                } catch (...) {
                    // The field keeps its value.
                }
            }
        });
        return matched > 0;
    } else {
        return false;
    }
}

template <class T>
std::any LeanJsonConvert::FromParsed(std::any parsed) {
    if constexpr (std::is_same_v<T, std::any>) return parsed;  // any value will do
    if (!parsed.has_value() || std::any_cast<T>(&parsed) != nullptr) return parsed;
    if constexpr (std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>) {
        T target{};
        if (AsJsonObject(parsed)) ReflectFields(parsed, target);
        return std::any(std::move(target));
    } else {
        Qonsole::Warn(typeid(T), "Given type is not default constructible!");
        return parsed;
    }
}

template <class T>
bool LeanJsonConvert::TryFromParsed(const std::any& parsed, T& obj) {
    if constexpr (std::is_same_v<T, std::any>) {
        obj = parsed;  // every value is an object; none stays none
        return true;
    } else {
        if (const T* same = std::any_cast<T>(&parsed)) {
            obj = *same;
            return true;
        }
        if (AsJsonObject(parsed)) {
            obj = Construct<T>();
            return ReflectFields(parsed, obj);
        }
        if (const JsonArrayPtr* list = AsJsonArray(parsed)) {
            if constexpr (lean_convert::ListTarget<T>) {
                try {
                    obj = ConvertList<T>(**list);
                    return true;
                } catch (const base::Exception&) {
                    // An element that does not fit the list: no list at all.
                }
            } else if constexpr (std::is_same_v<T, JsonArray>) {
                obj = **list;
                return true;
            }
        }
        obj = Construct<T>();
        return false;
    }
}

}  // namespace Quellix::Ostrel
