#pragma once
// One value of a parameter table or collection: null, one of the 13 simple
// kinds, an array, a list, a dictionary, or a registered custom record. The
// kind is kept exactly, so a 16-bit integer stays a 16-bit integer and an
// array stays an array. Enumerations are stored as their underlying integer
// (as they travel) and read back through GetEnum.
//
// A value type: simple values and texts are held inline, collections and
// custom records are immutable and shared, so copying is cheap and a value
// may be handed to another thread.
//
//   TypedValue id = std::int16_t{7};           // shortType
//   TypedValue name = "abc";                    // stringType
//   TypedValue skin = SkinID::doggy;            // byteType (underlying)
//   TypedValue input = TypedValue::Custom(inputData);
//   TypedValue ids = TypedList::Of<std::int32_t>({1, 2, 3});

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/Exceptions.h"
#include "protocol/serialization/CustomValue.h"
#include "protocol/serialization/TypeCode.h"
#include "protocol/serialization/TypeDescriptor.h"
#include "protocol/serialization/TypedDictionary.h"
#include "protocol/serialization/TypedSequence.h"

namespace DWebSockets::Serialization {

class TypedValue;

namespace detail {
// Collections hold only non-null elements of their declared type: anything
// else could not be written so that it reads back. Fails with the
// invalid-argument error.
void CheckCollectionElement(const TypedValue& element, const TypeDescriptor& declared);
}  // namespace detail

class TypedValue {
    // Alternative i + 1 holds the value of type code i (0 to 15); the last holds custom values.
    // VisitSimple relies on this order.
    using Storage = std::variant<std::monostate, std::uint8_t, std::int8_t, bool, char16_t, std::int16_t, std::uint16_t,
                                 std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string,
                                 TypedArray, TypedList, TypedDictionary, CustomValue>;
    static constexpr std::size_t kCustomIndex = std::variant_size_v<Storage> - 1;

    template <TypeCode Code>
    using Alternative = std::variant_alternative_t<static_cast<std::size_t>(Code) + 1, Storage>;

public:
    // Null.
    TypedValue() = default;
    TypedValue(std::nullptr_t) {}

    // A simple value (or enumeration) of its exact kind.
    template <SimpleValueType T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, std::string>) TypedValue(T value) {
        constexpr TypeCode code = SimpleTypeCodeOf<T>();
        storage_.template emplace<static_cast<std::size_t>(code) + 1>(static_cast<Alternative<code>>(value));
    }
    TypedValue(std::string text) : storage_(std::in_place_type<std::string>, std::move(text)) {}
    TypedValue(std::string_view text) : storage_(std::in_place_type<std::string>, text) {}
    TypedValue(const char* text) : storage_(std::in_place_type<std::string>, text) {}
    TypedValue(TypedArray array) : storage_(std::move(array)) {}
    TypedValue(TypedList list) : storage_(std::move(list)) {}
    TypedValue(TypedDictionary dictionary) : storage_(std::move(dictionary)) {}
    TypedValue(CustomValue custom) : storage_(std::move(custom)) {}

    // A value of a custom record type (registered with the type register to be written).
    template <class T>
    static TypedValue Custom(T record) {
        static_assert(!std::is_same_v<T, TypedValue> && !SimpleValueType<T>,
                      "simple values and typed values are not custom records");
        return TypedValue(CustomValue::Make(std::move(record)));
    }

    bool IsNull() const { return storage_.index() == 0; }
    // nullType for null, customType for custom records.
    TypeCode Code() const {
        const std::size_t index = storage_.index();
        if (index == 0) return TypeCode::nullType;
        if (index == kCustomIndex) return TypeCode::customType;
        return static_cast<TypeCode>(index - 1);
    }
    // The value's declared type; TypeDescriptor::Null() for null.
    TypeDescriptor Type() const;
    // True when the value is non-null and of exactly this declared type (for
    // collections: the same element, key and value types).
    bool IsOfType(const TypeDescriptor& type) const;
    // The custom record's type: only for custom values.
    CustomType GetCustomType() const { return Get<CustomValue>().Type(); }

    // T is the stored kind exactly (std::int16_t, std::string, TypedList,
    // CustomValue, ...) or a custom record type. Another kind fails with the
    // invalid-cast error.
    template <class T>
    const T& Get() const {
        if (const T* value = TryGet<T>()) return *value;
        throw base::InvalidCastException();
    }

    // The same, or null for another kind.
    template <class T>
    const T* TryGet() const {
        if constexpr (IsStored<T>()) {
            return std::get_if<T>(&storage_);
        } else {
            const auto* custom = std::get_if<CustomValue>(&storage_);
            return custom != nullptr ? custom->TryGet<T>() : nullptr;
        }
    }

    // An enumeration from the underlying integer it travelled as.
    template <class E>
    requires std::is_enum_v<E> E GetEnum()
    const { return static_cast<E>(Get<Alternative<SimpleTypeCodeOf<E>()>>()); }

    // Deep equality: same kind and equal contents (floats by ==).
    friend bool operator==(const TypedValue& a, const TypedValue& b);

    // A readable form for messages and logs ("null", "5", "abc", "True", ...).
    std::string ToString() const;

    // Calls visitor(value) with the stored simple value or text and answers
    // true; answers false for null, collections and custom records.
    template <class Visitor>
    bool VisitSimple(Visitor&& visitor) const {
        // A switch rather than std::visit: one jump on the hot path of every parameter.
        switch (storage_.index()) {
            case 1: visitor(*std::get_if<1>(&storage_)); return true;
            case 2: visitor(*std::get_if<2>(&storage_)); return true;
            case 3: visitor(*std::get_if<3>(&storage_)); return true;
            case 4: visitor(*std::get_if<4>(&storage_)); return true;
            case 5: visitor(*std::get_if<5>(&storage_)); return true;
            case 6: visitor(*std::get_if<6>(&storage_)); return true;
            case 7: visitor(*std::get_if<7>(&storage_)); return true;
            case 8: visitor(*std::get_if<8>(&storage_)); return true;
            case 9: visitor(*std::get_if<9>(&storage_)); return true;
            case 10: visitor(*std::get_if<10>(&storage_)); return true;
            case 11: visitor(*std::get_if<11>(&storage_)); return true;
            case 12: visitor(*std::get_if<12>(&storage_)); return true;
            case 13: visitor(*std::get_if<13>(&storage_)); return true;
            default: return false;
        }
    }

private:
    template <class T>
    static constexpr bool IsStored() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return (std::is_same_v<T, std::variant_alternative_t<I, Storage>> || ...);
        }
        (std::make_index_sequence<std::variant_size_v<Storage>>{});
    }

    Storage storage_;
};

}  // namespace DWebSockets::Serialization

namespace DWebSockets::Serialization {

template <TypeCode Code>
template <class T>
TypedSequence<Code> TypedSequence<Code>::Of(const std::vector<T>& values) {
    std::vector<TypedValue> elements;
    elements.reserve(values.size());
    for (const T& value : values) {
        if constexpr (SimpleValueType<T>) {
            elements.emplace_back(value);
        } else {
            elements.push_back(TypedValue::Custom(value));
        }
    }
    return TypedSequence(TypeDescriptor::Of<T>(), std::move(elements));
}

}  // namespace DWebSockets::Serialization
