#pragma once
// The declared type of a value, as the message format sees it: one of the 13
// simple kinds, a registered custom type, or an array, list or dictionary of
// declared element (key, value) types. A collection's type signature comes
// from these declared types, so an empty list of texts still travels as
// 0E 0C 00. Enumerations have no descriptor of their own: they travel as
// their underlying integer, and Of<Enum>() is that integer's descriptor.
//
// A descriptor is a small immutable value; collection descriptors share their
// element descriptors.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "protocol/serialization/CustomType.h"
#include "protocol/serialization/TypeCode.h"

namespace DWebSockets::Serialization {

class TypeDescriptor;

namespace detail {
template <class T>
struct SimpleTypeCodeOf;
template <>
struct SimpleTypeCodeOf<std::uint8_t> {
    static constexpr TypeCode value = TypeCode::byteType;
};
template <>
struct SimpleTypeCodeOf<std::int8_t> {
    static constexpr TypeCode value = TypeCode::sbyteType;
};
template <>
struct SimpleTypeCodeOf<bool> {
    static constexpr TypeCode value = TypeCode::boolType;
};
template <>
struct SimpleTypeCodeOf<char16_t> {
    static constexpr TypeCode value = TypeCode::charByte;
};
template <>
struct SimpleTypeCodeOf<std::int16_t> {
    static constexpr TypeCode value = TypeCode::shortType;
};
template <>
struct SimpleTypeCodeOf<std::uint16_t> {
    static constexpr TypeCode value = TypeCode::ushortType;
};
template <>
struct SimpleTypeCodeOf<std::int32_t> {
    static constexpr TypeCode value = TypeCode::intType;
};
template <>
struct SimpleTypeCodeOf<std::uint32_t> {
    static constexpr TypeCode value = TypeCode::uintType;
};
template <>
struct SimpleTypeCodeOf<long> {
    static constexpr TypeCode value = sizeof(long) == 8 ? TypeCode::longType : TypeCode::intType;
};
template <>
struct SimpleTypeCodeOf<unsigned long> {
    static constexpr TypeCode value = sizeof(long) == 8 ? TypeCode::ulongType : TypeCode::uintType;
};
template <>
struct SimpleTypeCodeOf<long long> {
    static constexpr TypeCode value = TypeCode::longType;
};
template <>
struct SimpleTypeCodeOf<unsigned long long> {
    static constexpr TypeCode value = TypeCode::ulongType;
};
template <>
struct SimpleTypeCodeOf<float> {
    static constexpr TypeCode value = TypeCode::floatType;
};
template <>
struct SimpleTypeCodeOf<double> {
    static constexpr TypeCode value = TypeCode::doubleType;
};
template <>
struct SimpleTypeCodeOf<std::string> {
    static constexpr TypeCode value = TypeCode::stringType;
};

template <class T>
concept HasSimpleTypeCode = requires {
    SimpleTypeCodeOf<T>::value;
};
}  // namespace detail

// C++ types that are simple values of the format (enumerations count as their
// underlying integer).
template <class T>
concept SimpleValueType = detail::HasSimpleTypeCode<std::remove_cvref_t<T>> ||(
    std::is_enum_v<std::remove_cvref_t<T>>&& detail::HasSimpleTypeCode<std::underlying_type_t<std::remove_cvref_t<T>>>);

template <SimpleValueType T>
constexpr TypeCode SimpleTypeCodeOf() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_enum_v<Plain>) {
        return detail::SimpleTypeCodeOf<std::underlying_type_t<Plain>>::value;
    } else {
        return detail::SimpleTypeCodeOf<Plain>::value;
    }
}

class TypeDescriptor {
public:
    // Collections nest at most this deep (an array of lists of ints is depth 3).
    static constexpr int MaxDepth = 16;

    // A simple kind (codes 0 to 12); any other code is an invalid-argument error.
    static TypeDescriptor Simple(TypeCode code);
    static TypeDescriptor Custom(CustomType type);
    // Fail with ArgumentOutOfRangeException beyond MaxDepth.
    static TypeDescriptor ArrayOf(const TypeDescriptor& element);
    static TypeDescriptor ListOf(const TypeDescriptor& element);
    static TypeDescriptor DictionaryOf(const TypeDescriptor& key, const TypeDescriptor& value);
    // The type of the null value; no collection may be declared over it.
    static TypeDescriptor Null();

    // Simple types (and enumerations) by their C++ type, anything else as a custom type.
    template <class T>
    static TypeDescriptor Of() {
        if constexpr (SimpleValueType<T>) {
            return TypeDescriptor(SimpleTypeCodeOf<T>());
        } else {
            return Custom(CustomType::Of<T>());
        }
    }

    TypeCode Code() const { return code_; }
    bool IsSimple() const { return IsSimpleTypeCode(code_); }
    bool IsCollection() const { return IsCollectionTypeCode(code_); }
    bool IsCustom() const { return code_ == TypeCode::customType; }

    // Element type of an array or list, key type of a dictionary.
    const TypeDescriptor& Element() const;
    const TypeDescriptor& Key() const { return Element(); }
    // Value type of a dictionary.
    const TypeDescriptor& Value() const;
    // The custom type; only for custom descriptors.
    CustomType Custom() const;

    // 1 for a simple or custom type, one more per collection level.
    int Depth() const { return depth_; }

    // Full name as the error texts show it: "System.Int32",
    // "System.Collections.Generic.List`1[System.String]", a custom type's dotted name.
    std::string FullName() const;

    friend bool operator==(const TypeDescriptor& a, const TypeDescriptor& b);

private:
    struct Children;
    explicit TypeDescriptor(TypeCode code) : code_(code) {}
    static TypeDescriptor Collection(TypeCode code, const TypeDescriptor& first, const TypeDescriptor* second);

    TypeCode code_;
    std::uint8_t depth_ = 1;
    std::optional<CustomType> custom_;
    std::shared_ptr<const Children> children_;
};

}  // namespace DWebSockets::Serialization
