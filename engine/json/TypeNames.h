/*
 * Picks a type's printed name through a compile-time chain in which the first match wins.
 * Containers, optionals and pointers call TypeNameOf again for their parts, so nested types build
 * nested names. PackageWriter uses the result in its reference-loop messages.
 */
#pragma once
// The original's type names, as the package's messages print them
// ("System.Int32", "System.Collections.Generic.List`1[System.String]").
// Built only when a message needs one.

#include "engine/json/ValueKinds.h"

#include <string>
#include <string_view>

namespace engine::json {

namespace detail {
// "QuestsConfig::RewardData" as "QuestsConfig.RewardData".
std::string DottedName(std::string_view cppName);
}  // namespace detail

template <class T>
std::string TypeNameOf() {
    // An adapter without kTypeName does not stop the search; the type is named by the rules below.
    if constexpr (HasJsonAdapter<T> && requires { JsonAdapter<T>::kTypeName; }) {
        return std::string(JsonAdapter<T>::kTypeName);
    } else if constexpr (std::is_same_v<T, bool>) {
        return "System.Boolean";
    } else if constexpr (std::is_same_v<T, std::int8_t>) {
        return "System.SByte";
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return "System.Byte";
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return "System.Int16";
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return "System.UInt16";
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return "System.Int32";
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return "System.UInt32";
    } else if constexpr (Integer<T> && std::is_signed_v<T>) {
        return "System.Int64";
    } else if constexpr (Integer<T>) {
        return "System.UInt64";
    } else if constexpr (std::is_same_v<T, float>) {
        return "System.Single";
    } else if constexpr (std::is_same_v<T, double>) {
        return "System.Double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "System.String";
    } else if constexpr (NodeValue<T>) {
        return "Newtonsoft.Json.Linq.JToken";
    } else if constexpr (Date<T>) {
        return "System.DateTime";
    } else if constexpr (Enum<T>) {
        if constexpr (base::HasEnumNames<T>) {
            return detail::DottedName(base::EnumNamesOf<T>.typeName);
        } else {
            return "System.Enum";
        }
    } else if constexpr (Record<T>) {
        return detail::DottedName(base::FieldTableOf<T>.typeName);
    } else if constexpr (Optional<T>) {
        using V = typename T::value_type;
        // These kinds can be null in .NET without a wrapper, so the optional disappears from the
        // name. An optional std::string gives "System.String", an optional int32
        // "System.Nullable`1[System.Int32]".
        if constexpr (Record<V> || std::is_same_v<V, std::string> || List<V> || Map<V> || NodeValue<V>) {
            return TypeNameOf<V>();
        } else {
            return "System.Nullable`1[" + TypeNameOf<V>() + "]";
        }
    } else if constexpr (Pointer<T>) {
        // The pointer itself is not shown: a shared_ptr to a record has the record's name.
        return TypeNameOf<typename T::element_type>();
    } else if constexpr (List<T>) {
        return "System.Collections.Generic.List`1[" + TypeNameOf<typename T::value_type>() + "]";
    } else if constexpr (FixedArray<T>) {
        // The length is dropped: std::array<std::int32_t, 3> gives "System.Int32[]".
        return TypeNameOf<typename T::value_type>() + "[]";
    } else if constexpr (Map<T>) {
        // A map from std::string to std::int32_t gives
        // "System.Collections.Generic.Dictionary`2[System.String,System.Int32]", with no space
        // after the comma.
        return "System.Collections.Generic.Dictionary`2[" + TypeNameOf<typename T::key_type>() + "," +
               TypeNameOf<typename T::mapped_type>() + "]";
    } else {
        // Unknown types still get a name here, whereas PackageWriter::Write refuses them at
        // compile time.
        return "System.Object";
    }
}

}  // namespace engine::json
