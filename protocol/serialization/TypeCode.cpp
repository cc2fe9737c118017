/*
 * Turns a type code into text, which the error messages and the fallback of
 * TypeDescriptor::FullName use. The switch has no default, so compilers that check enum switches
 * can point out an enumerator added without a name.
 */
#include "protocol/serialization/TypeCode.h"

namespace DWebSockets::Serialization {

std::string TypeCodeName(TypeCode code) {
    switch (code) {
        case TypeCode::byteType: return "byteType";
        case TypeCode::sbyteType: return "sbyteType";
        case TypeCode::boolType: return "boolType";
        case TypeCode::charByte: return "charByte";
        case TypeCode::shortType: return "shortType";
        case TypeCode::ushortType: return "ushortType";
        case TypeCode::intType: return "intType";
        case TypeCode::uintType: return "uintType";
        case TypeCode::longType: return "longType";
        case TypeCode::ulongType: return "ulongType";
        case TypeCode::floatType: return "floatType";
        case TypeCode::doubleType: return "doubleType";
        case TypeCode::stringType: return "stringType";
        case TypeCode::arrayType: return "arrayType";
        case TypeCode::listType: return "listType";
        case TypeCode::dictionaryType: return "dictionaryType";
        case TypeCode::nullType: return "nullType";
        case TypeCode::customType: return "customType";
    }
    // A raw byte cast to TypeCode can hold a number with no enumerator, such as 200, which gives
    // "200". The cast is required because a scoped enum does not convert to an integer by itself.
    return std::to_string(static_cast<unsigned>(code));
}

}  // namespace DWebSockets::Serialization
