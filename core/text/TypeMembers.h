#pragma once
// Readable type names for messages (C#-style: "HashMap<string,List<int>>",
// "double[]", "Box<int>.Lid"), built from the C++ type and cached, and the
// construction rules the JSON layer relies on. A type's readable name has no
// namespace: a non-generic type reads as its last name ("Vornak::Helpers::X"
// reads "X"); a type nested in a generic one reads from that one on.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/Exceptions.h"
#include "base/TypeTraits.h"
#include "engine/object/Object.h"

namespace Quellix::Ostrel {

class TypeMembers {
public:
    // "null" for an absent type.
    static std::string NiceName(const std::type_info* type);
    static std::string NiceName(const std::type_info& type) { return NiceName(&type); }
    template <class T>
    static std::string NiceName() {
        return NiceName(typeid(T));
    }
    static void AppendNiceName(std::string& bob, const std::type_info* type);
    // A nested type that must read with its enclosing type ("Outer.Inner")
    // declares that name, before the name is first shown.
    static void DeclareNiceName(const std::type_info& type, std::string name);
    template <class T>
    static void DeclareNiceName(std::string name) {
        DeclareNiceName(typeid(T), std::move(name));
    }

    // A value type or a type with a parameterless constructor (C++ has no
    // non-public construction from outside, so nonPublic changes nothing).
    template <class T>
    static bool IsDefaultConstructible(bool /*nonPublic*/ = false) {
        return !std::is_abstract_v<T> && std::is_default_constructible_v<T>;
    }

    // A new T from its parameterless constructor: the empty text for the text
    // type; none for engine object types (the engine makes those) and for
    // types that cannot be made so.
    template <class T>
    static std::unique_ptr<T> ConstructDefault(bool nonPublic = false) {
        if constexpr (std::is_base_of_v<engine::Object, T> || !std::is_default_constructible_v<T>) {
            return nullptr;
        } else {
            (void)nonPublic;
            return std::make_unique<T>();
        }
    }
    // A new T from the constructor that takes arg; the text form of arg for
    // the text type; ConstructDefault without an argument. A type without
    // such a constructor is an error.
    template <class T, class Arg>
    static std::unique_ptr<T> ConstructWith(const Arg* arg) {
        if (arg == nullptr) return ConstructDefault<T>(false);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return nullptr;
        } else if constexpr (std::is_same_v<T, std::string> && requires { std::to_string(*arg); }) {
            return std::make_unique<std::string>(std::to_string(*arg));
        } else if constexpr (std::is_constructible_v<T, const Arg&>) {
            return std::make_unique<T>(*arg);
        } else {
            throw base::InvalidOperationException("Constructor on type '" + NiceName<T>() + "' not found.");
        }
    }

    // The element type of a list; nullptr for a type that is not one.
    template <class T>
    static const std::type_info* GetListElementType() {
        if constexpr (std::is_array_v<T>) {
            return &typeid(std::remove_extent_t<T>);
        } else if constexpr (base::IsVector<T>::value) {
            return &typeid(typename T::value_type);
        } else {
            return nullptr;
        }
    }
};

}  // namespace Quellix::Ostrel
