/*
 * Turns parameter tables and typed values into bytes and back, a parameter being its key, a type
 * signature and the content. Writing splits by kind: simple values are serialized directly, custom
 * ones go to the type register, and null and collections go through WriteStructured, whose
 * elements come back to WriteContent without a signature. Reading starts in ReadParameters and
 * branches in ReadContent on the signature's first code, which is entered again for collection
 * elements. Positions are passed by reference and advanced by each step, so reads must follow the
 * order of the writes.
 */
#include "protocol/serialization/ContentCodec.h"

#include <string>
#include <type_traits>

#include "base/Exceptions.h"
#include "protocol/serialization/ByteSerializer.h"

namespace DWebSockets::Serialization {

namespace {

void WriteCode(TypeCode code, std::span<std::uint8_t> data, std::int32_t& index) {
    ByteSerializer::Serialize(static_cast<std::uint8_t>(code), data, index);
}

// A simple parameter's key, type code and (unless it is a text) value after
// one range check: written into a slot of exactly their size, the writers'
// own checks fall away.
template <class T>
void WriteSimpleParameter(std::uint8_t key, const T& value, std::span<std::uint8_t> data, std::int32_t& index) {
    constexpr bool kText = std::is_same_v<T, std::string>;
    // The key and the type code take one byte each, so a 4-byte integer needs 2 + 4 = 6. A text
    // counts only those 2 here, and its own Serialize call at the end handles the rest.
    constexpr std::size_t width = 2 + (kText ? 0 : sizeof(T));
    // Has to come before subspan, whose behaviour is undefined when the offset or the count passes
    // the end of the span.
    ByteSerializer::CheckRange(data.size(), index, width);
    const std::span<std::uint8_t> slot = data.subspan(static_cast<std::size_t>(index), width);
    std::int32_t at = 0;
    ByteSerializer::Serialize(key, slot, at);
    WriteCode(SimpleTypeCodeOf<T>(), slot, at);
    if constexpr (!kText) ByteSerializer::Serialize(value, slot, at);
    // The caller's index moves by width rather than by what was written into the slot, so
    // sizeof(T) must equal the number of bytes Serialize produces for T; a difference would leave
    // a gap or overwrite the value's tail.
    index += static_cast<std::int32_t>(width);
    if constexpr (kText) ByteSerializer::Serialize(value, data, index);
}

}  // namespace

void ContentCodec::WriteParameters(const ParameterTable& parameters, std::span<std::uint8_t> data,
                                   std::int32_t& index) const {
    for (const ParameterTable::Entry& entry : parameters.Entries()) {
        // The result tells whether the value was simple. In that case the lambda has already
        // written the key, so the key write below is reached only by the other kinds.
        const bool simple =
            entry.value.VisitSimple([&](const auto& value) { WriteSimpleParameter(entry.key, value, data, index); });
        if (simple) continue;
        ByteSerializer::Serialize(entry.key, data, index);
        if (const auto* custom = entry.value.TryGet<CustomValue>()) {
            // A parameter carries its signature in every branch, because the reader learns the
            // type from nowhere else.
            typeRegister_.SerializeCustomValue(*custom, true, data, index);
        } else {
            WriteStructured(entry.value, data, index, true);
        }
    }
}

void ContentCodec::ReadParameters(std::span<const std::uint8_t> data, std::int32_t& index, std::int32_t startIndex,
                                  ParameterTable& parameters, std::int32_t messageLength) const {
    // Bytes between startIndex and the first parameter count towards the length. With startIndex
    // 3, index already at 5 behind a two-byte header and messageLength 10, parameters are read
    // until index reaches 13.
    while (index - startIndex < messageLength) {
        std::uint8_t key = 0;
        ByteSerializer::Deserialize(key, data, index);
        TypedValue value = ReadContent(data, index, index, 0);
        parameters.Add(key, std::move(value));
    }
}

// Simple values and records, the kinds nearly every parameter has, take the
// short way; null and collections the general one.
void ContentCodec::WriteContent(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index,
                                bool withSignature) const {
    // Without a signature the bytes alone do not tell the type, so the caller must have recorded
    // it already, as a collection does once in front of its elements.
    const bool simple = content.VisitSimple([&]<class T>(const T& value) {
        if (withSignature) WriteCode(SimpleTypeCodeOf<T>(), data, index);
        ByteSerializer::Serialize(value, data, index);
    });
    if (simple) return;
    if (const auto* custom = content.TryGet<CustomValue>()) {
        return typeRegister_.SerializeCustomValue(*custom, withSignature, data, index);
    }
    WriteStructured(content, data, index, withSignature);
}

// A collection's signature is its own code followed by the element type, or by the key type and
// then the value type. ReadSequence and ReadDictionary consume these parts in the same order, so
// both sides must change together.
void ContentCodec::WriteStructured(const TypedValue& content, std::span<std::uint8_t> data, std::int32_t& index,
                                   bool withSignature) const {
    const TypeCode code = content.Code();
    switch (code) {
        case TypeCode::arrayType: {
            const auto& array = content.Get<TypedArray>();
            if (withSignature) {
                WriteCode(code, data, index);
                WriteType(array.ElementType(), data, index);
            }
            WriteArray(array, data, index);
            return;
        }
        case TypeCode::listType: {
            const auto& list = content.Get<TypedList>();
            if (withSignature) {
                WriteCode(code, data, index);
                WriteType(list.ElementType(), data, index);
            }
            WriteList(list, data, index);
            return;
        }
        case TypeCode::dictionaryType: {
            const auto& dictionary = content.Get<TypedDictionary>();
            if (withSignature) {
                WriteCode(code, data, index);
                WriteType(dictionary.KeyType(), data, index);
                WriteType(dictionary.ValueType(), data, index);
            }
            WriteDictionary(dictionary, data, index);
            return;
        }
        // Without a signature a null takes no bytes at all.
        default:  // null: the signature alone
            if (withSignature) WriteCode(code, data, index);
            return;
    }
}

// Writes the type in prefix order, recursing into its parts. A dictionary from integers to lists
// of texts becomes four codes: dictionary, integer, list, text. No length is needed, since each
// code tells ReadType how many types follow it.
void ContentCodec::WriteType(const TypeDescriptor& type, std::span<std::uint8_t> data, std::int32_t& index) const {
    switch (type.Code()) {
        case TypeCode::arrayType:
        case TypeCode::listType:
            WriteCode(type.Code(), data, index);
            WriteType(type.Element(), data, index);
            return;
        case TypeCode::dictionaryType:
            WriteCode(type.Code(), data, index);
            WriteType(type.Key(), data, index);
            WriteType(type.Value(), data, index);
            return;
        case TypeCode::customType:
            WriteCode(TypeCode::customType, data, index);
            // The marker only says that the type is custom; the code that follows picks which one,
            // and reading maps it back through the same register.
            ByteSerializer::Serialize(typeRegister_.GetCustomTypeCode(type.Custom()), data, index);
            return;
        default:  // simple, or the null type
            WriteCode(type.Code(), data, index);
            return;
    }
}

template <class Sequence>
void ContentCodec::WriteSequence(const Sequence& sequence, std::span<std::uint8_t> data, std::int32_t& index) const {
    ByteSerializer::SerializeArray(sequence, index, data,
                                   [this](const TypedValue& element, std::span<std::uint8_t> target, std::int32_t& at) {
                                       // Elements leave out their signature because the
                                       // collection's own signature already states the element
                                       // type.
                                       WriteContent(element, target, at, false);
                                   });
}

void ContentCodec::WriteArray(const TypedArray& array, std::span<std::uint8_t> data, std::int32_t& index) const {
    WriteSequence(array, data, index);
}

void ContentCodec::WriteList(const TypedList& list, std::span<std::uint8_t> data, std::int32_t& index) const {
    WriteSequence(list, data, index);
}

void ContentCodec::WriteDictionary(const TypedDictionary& dictionary, std::span<std::uint8_t> data,
                                   std::int32_t& index) const {
    // Serves keys and values alike, as both have their types in the dictionary's signature.
    const auto perElement = [this](const TypedValue& element, std::span<std::uint8_t> target, std::int32_t& at) {
        WriteContent(element, target, at, false);
    };
    ByteSerializer::SerializeDictionary(dictionary, index, data, perElement, perElement);
}

// The two positions differ inside a collection: the codes come from the signature shared by all
// elements, while the value bytes come from targetIndex. The depth is not tested here; a nested
// collection passes it to ReadType, which rejects it at the limit.
TypedValue ContentCodec::ReadContent(std::span<const std::uint8_t> data, std::int32_t& targetIndex,
                                     std::int32_t& typeTargetIndex, int depth) const {
    std::uint8_t code = 0;
    ByteSerializer::Deserialize(code, data, typeTargetIndex);
    switch (static_cast<TypeCode>(code)) {
        case TypeCode::arrayType: return ReadSequence<TypedArray>(data, targetIndex, typeTargetIndex, depth);
        case TypeCode::listType: return ReadSequence<TypedList>(data, targetIndex, typeTargetIndex, depth);
        case TypeCode::dictionaryType: return ReadDictionary(data, targetIndex, typeTargetIndex, depth);
        case TypeCode::nullType: return TypedValue();
        case TypeCode::customType: {
            std::uint8_t customCode = 0;
            // The custom code belongs to the signature, so it is read at typeTargetIndex, and the
            // record's bytes at targetIndex. Where both are one variable, this read also moves
            // targetIndex to the record, so it must come first.
            ByteSerializer::Deserialize(customCode, data, typeTargetIndex);
            return typeRegister_.DeserializeCustomType(customCode, data, targetIndex);
        }
        default: return typeRegister_.DeserializeSimpleType(static_cast<TypeCode>(code), data, targetIndex);
    }
}

TypeDescriptor ContentCodec::ReadType(std::span<const std::uint8_t> data, std::int32_t& typeTargetIndex,
                                      int depth) const {
    // A frame cannot nest deeper than a declared type can.
    if (depth >= TypeDescriptor::MaxDepth) {
        throw base::ArgumentOutOfRangeException(
            "typeTargetIndex",
            "Type signatures nest at most " + std::to_string(TypeDescriptor::MaxDepth) + " levels deep.");
    }
    std::uint8_t code = 0;
    ByteSerializer::Deserialize(code, data, typeTargetIndex);
    switch (static_cast<TypeCode>(code)) {
        case TypeCode::arrayType: return TypeDescriptor::ArrayOf(ReadType(data, typeTargetIndex, depth + 1));
        case TypeCode::listType: return TypeDescriptor::ListOf(ReadType(data, typeTargetIndex, depth + 1));
        case TypeCode::dictionaryType: {
            // Separate statements fix the order, key first. As two arguments of one call the reads
            // could run in either order and swap the types.
            const TypeDescriptor key = ReadType(data, typeTargetIndex, depth + 1);
            const TypeDescriptor value = ReadType(data, typeTargetIndex, depth + 1);
            return TypeDescriptor::DictionaryOf(key, value);
        }
        case TypeCode::customType: {
            std::uint8_t customCode = 0;
            ByteSerializer::Deserialize(customCode, data, typeTargetIndex);
            return TypeDescriptor::Custom(typeRegister_.GetCustomType(customCode));
        }
        default: return typeRegister_.GetSimpleType(static_cast<TypeCode>(code));
    }
}

// Every element is read with the one element signature: each gets a fresh
// copy of its position.
template <class Sequence>
Sequence ContentCodec::ReadSequence(std::span<const std::uint8_t> data, std::int32_t& targetIndex,
                                    std::int32_t& typeTargetIndex, int depth) const {
    // Saved before ReadType moves past the element type. For a parameter whose list code is at 10,
    // elementTypeAt is 11; an integer element type ends at 12, where the content starts, and each
    // element reads its code at 11 again. ReadType has to finish before the elements are read,
    // since there it also moves targetIndex to the content.
    const std::int32_t elementTypeAt = typeTargetIndex;
    const TypeDescriptor elementType = ReadType(data, typeTargetIndex, depth + 1);
    return ByteSerializer::DeserializeArray<Sequence>(
        elementType, data, targetIndex, elementTypeAt,
        [this, depth](std::span<const std::uint8_t> source, std::int32_t& at, std::int32_t& typeAt) {
            // The extra level makes a collection inside this one count against the nesting limit.
            return ReadContent(source, at, typeAt, depth + 1);
        });
}

TypedDictionary ContentCodec::ReadDictionary(std::span<const std::uint8_t> data, std::int32_t& targetIndex,
                                             std::int32_t& typeTargetIndex, int depth) const {
    const std::int32_t keyTypeAt = typeTargetIndex;
    const TypeDescriptor keyType = ReadType(data, typeTargetIndex, depth + 1);
    // The value type's position is known only once the key type has been read, as a signature's
    // length varies. With the key type at 11 and a list of integers as value type at 12 and 13,
    // the entries start at 14.
    const std::int32_t valueTypeAt = typeTargetIndex;
    const TypeDescriptor valueType = ReadType(data, typeTargetIndex, depth + 1);
    // One reader serves keys and values; the type position handed to it, starting from keyTypeAt
    // or valueTypeAt, decides what it reads.
    const auto perElement = [this, depth](std::span<const std::uint8_t> source, std::int32_t& at,
                                          std::int32_t& typeAt) { return ReadContent(source, at, typeAt, depth + 1); };
    return ByteSerializer::DeserializeDictionary(keyType, valueType, data, targetIndex, keyTypeAt, valueTypeAt,
                                                 perElement, perElement);
}

}  // namespace DWebSockets::Serialization
