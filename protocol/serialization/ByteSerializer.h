#pragma once
// Little-endian writers and readers of the simple kinds, and the count-byte
// frame of collections. Every operation takes a whole buffer and an offset
// by reference and advances the offset by what it wrote or read. Access past
// either end of the buffer fails with base::IndexOutOfRangeException before
// anything is written or read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/serialization/TypeDescriptor.h"
#include "protocol/serialization/TypedValue.h"

namespace DWebSockets::Serialization {

class ByteSerializer {
public:
    ByteSerializer() = delete;

    // A text's count is a signed 16-bit number; longer texts are refused
    // rather than written with a wrapped count.
    static constexpr std::int32_t MaxTextBytes = 32767;
    // A collection's count is one byte; larger collections are refused
    // rather than truncated.
    static constexpr std::size_t MaxCollectionCount = 255;

    static void Serialize(std::uint8_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<1>(value, target, offset);
    }
    static void Serialize(std::int8_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<1>(static_cast<std::uint8_t>(value), target, offset);
    }
    static void Serialize(bool value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<1>(value ? 1u : 0u, target, offset);
    }
    static void Serialize(char16_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<2>(value, target, offset);
    }
    static void Serialize(std::int16_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<2>(static_cast<std::uint16_t>(value), target, offset);
    }
    static void Serialize(std::uint16_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<2>(value, target, offset);
    }
    static void Serialize(std::int32_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<4>(static_cast<std::uint32_t>(value), target, offset);
    }
    static void Serialize(std::uint32_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<4>(value, target, offset);
    }
    static void Serialize(std::int64_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<8>(static_cast<std::uint64_t>(value), target, offset);
    }
    static void Serialize(std::uint64_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        WriteLittleEndian<8>(value, target, offset);
    }
    static void Serialize(float value, std::span<std::uint8_t> target, std::int32_t& offset) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLittleEndian<4>(bits, target, offset);
    }
    static void Serialize(double value, std::span<std::uint8_t> target, std::int32_t& offset) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        WriteLittleEndian<8>(bits, target, offset);
    }
    // The signed 16-bit UTF-8 byte count, then the bytes as they stand.
    static void Serialize(std::string_view value, std::span<std::uint8_t> target, std::int32_t& offset);
    static void Serialize(const char* value, std::span<std::uint8_t>, std::int32_t&) = delete;

    static void Deserialize(std::uint8_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::uint8_t>(ReadLittleEndian<1>(source, offset));
    }
    static void Deserialize(std::int8_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::int8_t>(ReadLittleEndian<1>(source, offset));
    }
    // Any non-zero byte is true.
    static void Deserialize(bool& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = ReadLittleEndian<1>(source, offset) != 0;
    }
    static void Deserialize(char16_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<char16_t>(ReadLittleEndian<2>(source, offset));
    }
    static void Deserialize(std::int16_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::int16_t>(ReadLittleEndian<2>(source, offset));
    }
    static void Deserialize(std::uint16_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::uint16_t>(ReadLittleEndian<2>(source, offset));
    }
    static void Deserialize(std::int32_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::int32_t>(ReadLittleEndian<4>(source, offset));
    }
    static void Deserialize(std::uint32_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::uint32_t>(ReadLittleEndian<4>(source, offset));
    }
    static void Deserialize(std::int64_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = static_cast<std::int64_t>(ReadLittleEndian<8>(source, offset));
    }
    static void Deserialize(std::uint64_t& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        value = ReadLittleEndian<8>(source, offset);
    }
    static void Deserialize(float& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        const auto bits = static_cast<std::uint32_t>(ReadLittleEndian<4>(source, offset));
        std::memcpy(&value, &bits, sizeof value);
    }
    static void Deserialize(double& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
        const std::uint64_t bits = ReadLittleEndian<8>(source, offset);
        std::memcpy(&value, &bits, sizeof value);
    }
    // A negative count fails with ArgumentOutOfRangeException; malformed
    // UTF-8 becomes U+FFFD, as the runtime's decoder reads it.
    static void Deserialize(std::string& value, std::span<const std::uint8_t> source, std::int32_t& offset);

    // Count byte, then perElement(element, target, offset) for every element.
    template <class Sequence, class PerElement>
    static void SerializeArray(const Sequence& array, std::int32_t& offset, std::span<std::uint8_t> target,
                               PerElement&& perElement) {
        Serialize(CollectionCount(array.Count()), target, offset);
        for (const TypedValue& element : array.Elements()) perElement(element, target, offset);
    }
    template <class Sequence, class PerElement>
    static void SerializeList(const Sequence& list, std::int32_t& offset, std::span<std::uint8_t> target,
                              PerElement&& perElement) {
        SerializeArray(list, offset, target, perElement);
    }
    // Count byte, then every key and its value in the dictionary's order.
    template <class PerKey, class PerValue>
    static void SerializeDictionary(const TypedDictionary& dictionary, std::int32_t& offset,
                                    std::span<std::uint8_t> target, PerKey&& perKey, PerValue&& perValue) {
        Serialize(CollectionCount(dictionary.Count()), target, offset);
        for (const auto& [key, value] : dictionary.Entries()) {
            perKey(key, target, offset);
            perValue(value, target, offset);
        }
    }

    // Count byte, then one perElement(source, offset, typeOffset) per element,
    // each given a fresh copy of typeOffset, into a new sequence of the element
    // type. A count that the bytes left cannot hold is refused before anything
    // is allocated.
    template <class Sequence, class PerElement>
    static Sequence DeserializeArray(const TypeDescriptor& elementType, std::span<const std::uint8_t> source,
                                     std::int32_t& offset, std::int32_t typeOffset, PerElement&& perElement) {
        std::uint8_t count = 0;
        Deserialize(count, source, offset);
        CheckCountFits(count, MinimumEncodedSize(elementType), source, offset);
        std::vector<TypedValue> elements;
        elements.reserve(count);
        for (std::uint8_t i = 0; i < count; ++i) {
            std::int32_t elementTypeOffset = typeOffset;
            elements.push_back(perElement(source, offset, elementTypeOffset));
        }
        return Sequence(elementType, std::move(elements));
    }
    template <class Sequence, class PerElement>
    static Sequence DeserializeList(const TypeDescriptor& elementType, std::span<const std::uint8_t> source,
                                    std::int32_t& offset, std::int32_t typeOffset, PerElement&& perElement) {
        return DeserializeArray<Sequence>(elementType, source, offset, typeOffset, perElement);
    }
    // The same for dictionaries; a repeated key fails with the duplicate-key error.
    template <class PerKey, class PerValue>
    static TypedDictionary DeserializeDictionary(const TypeDescriptor& keyType, const TypeDescriptor& valueType,
                                                 std::span<const std::uint8_t> source, std::int32_t& offset,
                                                 std::int32_t keyTypeOffset, std::int32_t valueTypeOffset,
                                                 PerKey&& perKey, PerValue&& perValue) {
        std::uint8_t count = 0;
        Deserialize(count, source, offset);
        CheckCountFits(count, MinimumEncodedSize(keyType) + MinimumEncodedSize(valueType), source, offset);
        std::vector<TypedDictionary::Entry> entries;
        entries.reserve(count);
        for (std::uint8_t i = 0; i < count; ++i) {
            std::int32_t keyOffset = keyTypeOffset;
            std::int32_t valueOffset = valueTypeOffset;
            TypedValue key = perKey(source, offset, keyOffset);
            TypedValue value = perValue(source, offset, valueOffset);
            entries.emplace_back(std::move(key), std::move(value));
        }
        return TypedDictionary(keyType, valueType, std::move(entries));
    }

    // Copies `from` from fromOffset to its end into `to` at toOffset, advancing both.
    static void CopyBytes(std::span<const std::uint8_t> from, std::span<std::uint8_t> to, std::int32_t& fromOffset,
                          std::int32_t& toOffset);

    // The fewest bytes a value of the type takes (a registered record is taken
    // to take at least one).
    static std::int32_t MinimumEncodedSize(const TypeDescriptor& type);

    // Fails unless `width` bytes from `offset` lie inside a buffer of `size` bytes.
    static void CheckRange(std::size_t size, std::int32_t offset, std::size_t width) {
        if (offset < 0 || static_cast<std::size_t>(offset) > size || size - static_cast<std::size_t>(offset) < width) {
            ThrowOutOfRange();
        }
    }

private:
    // Out of line, so that the check stays small enough to inline into every writer.
    [[noreturn]] static void ThrowOutOfRange();

    template <int Width>
    static void WriteLittleEndian(std::uint64_t value, std::span<std::uint8_t> target, std::int32_t& offset) {
        CheckRange(target.size(), offset, Width);
        std::uint8_t* out = target.data() + offset;
        for (int i = 0; i < Width; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
        offset += Width;
    }

    template <int Width>
    static std::uint64_t ReadLittleEndian(std::span<const std::uint8_t> source, std::int32_t& offset) {
        CheckRange(source.size(), offset, Width);
        const std::uint8_t* in = source.data() + offset;
        std::uint64_t value = 0;
        for (int i = 0; i < Width; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
        offset += Width;
        return value;
    }

    static std::uint8_t CollectionCount(std::size_t count);
    static void CheckCountFits(std::uint8_t count, std::int32_t minimumElementSize,
                               std::span<const std::uint8_t> source, std::int32_t offset);
};

}  // namespace DWebSockets::Serialization
