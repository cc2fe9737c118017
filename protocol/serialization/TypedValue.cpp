/*
 * Gives a typed value its type, equality and text by dispatching on the alternative its variant
 * holds. Simple kinds are described by their code alone, while collections and custom records are
 * asked for the type they carry. The element check used by the collection constructors rests on
 * IsOfType and builds its error text from Type.
 */
#include "protocol/serialization/TypedValue.h"

#include <charconv>

#include "base/NumberChars.h"
#include "base/Utf.h"

namespace DWebSockets::Serialization {

namespace detail {

void CheckCollectionElement(const TypedValue& element, const TypeDescriptor& declared) {
    // Tested first so that null gets its own message; IsOfType would refuse it too.
    if (element.IsNull()) throw base::ArgumentException("Collection elements cannot be null.");
    if (!element.IsOfType(declared)) {
        throw base::ArgumentException("A collection element of type " + element.Type().FullName() +
                                      " is not of the declared type " + declared.FullName() + ".");
    }
}

}  // namespace detail

TypeDescriptor TypedValue::Type() const {
    switch (Code()) {
        case TypeCode::nullType: return TypeDescriptor::Null();
        case TypeCode::arrayType: return std::get<TypedArray>(storage_).Type();
        case TypeCode::listType: return std::get<TypedList>(storage_).Type();
        case TypeCode::dictionaryType: return std::get<TypedDictionary>(storage_).Type();
        case TypeCode::customType: return TypeDescriptor::Custom(std::get<CustomValue>(storage_).Type());
        // Null, collections and custom records are handled above, so only the simple codes 0 to 12
        // arrive here.
        default: return TypeDescriptor::Simple(Code());
    }
}

bool TypedValue::IsOfType(const TypeDescriptor& type) const {
    const TypeCode code = Code();
    // Two null codes would match, so null is excluded explicitly: a null value is not of any type,
    // not even TypeDescriptor::Null().
    if (code != type.Code() || code == TypeCode::nullType) return false;
    switch (code) {
        // Only declared types are compared and no element is visited, so an empty list of texts is
        // still not a list of integers.
        case TypeCode::arrayType: return std::get<TypedArray>(storage_).ElementType() == type.Element();
        case TypeCode::listType: return std::get<TypedList>(storage_).ElementType() == type.Element();
        case TypeCode::dictionaryType: {
            const auto& dictionary = std::get<TypedDictionary>(storage_);
            return dictionary.KeyType() == type.Key() && dictionary.ValueType() == type.Value();
        }
        case TypeCode::customType: return std::get<CustomValue>(storage_).Type() == type.Custom();
        default: return true;
    }
}

// Variants compare the alternative first and the content second, so a 16-bit 5 differs from a
// 32-bit 5. A NaN differs from itself here, unlike in TypedDictionary::KeysEqual.
bool operator==(const TypedValue& a, const TypedValue& b) { return a.storage_ == b.storage_; }

namespace {

template <class Number>
std::string NumberText(Number value) {
    char buffer[64];
    const auto result = base::ToChars(buffer, buffer + sizeof buffer, value);
    // The text ends at result.ptr, so the string is built from that range and not from the whole
    // buffer.
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string TypedValue::ToString() const {
    return std::visit(
        [this](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The order of the branches matters: bool, char16_t and the 8-bit integers are
            // arithmetic types too, so they must be picked out before the general number branch.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "True" : "False";
            } else if constexpr (std::is_same_v<T, char16_t>) {
                return base::Utf16ToUtf8(std::u16string_view(&value, 1));
            } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>) {
                // Widened to int so that a byte of 65 prints as "65" and not as a character.
                return std::to_string(static_cast<int>(value));
            } else if constexpr (std::is_arithmetic_v<T>) {
                return NumberText(value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else {
                // Collections and records print their type, as the runtime's default text does.
                return Type().FullName();
            }
        },
        storage_);
}

}  // namespace DWebSockets::Serialization
