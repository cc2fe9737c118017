#pragma once
// The type codes of the message format: the first byte of every value's type
// signature. A value's kind (TypedValue::Code) uses the same numbers.

#include <cstdint>
#include <string>

namespace DWebSockets::Serialization {

enum class TypeCode : std::uint8_t {
    byteType = 0,
    sbyteType = 1,
    boolType = 2,
    charByte = 3,  // a UTF-16 code unit: two bytes despite the name
    shortType = 4,
    ushortType = 5,
    intType = 6,
    uintType = 7,
    longType = 8,
    ulongType = 9,
    floatType = 10,
    doubleType = 11,
    stringType = 12,
    arrayType = 13,
    listType = 14,
    dictionaryType = 15,
    nullType = 254,
    customType = 255,
};

// Codes 0 to 12: values written by the simple writers.
constexpr bool IsSimpleTypeCode(TypeCode code) {
    return static_cast<std::uint8_t>(code) <= static_cast<std::uint8_t>(TypeCode::stringType);
}

constexpr bool IsCollectionTypeCode(TypeCode code) {
    return code == TypeCode::arrayType || code == TypeCode::listType || code == TypeCode::dictionaryType;
}

// The enumerator's name ("intType"), or the decimal number for codes 16 to 253.
std::string TypeCodeName(TypeCode code);

}  // namespace DWebSockets::Serialization
