#pragma once
// Little-endian field writers and readers of the compact record encodings.
// Every operation works on a whole byte array and an index passed by
// reference, advancing it by what it wrote or read. Access past either end
// throws base::IndexOutOfRangeException; bytes written before that remain.

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Exceptions.h"

namespace Vornak::Common::Serialization {

class ProtocolHelper {
public:
    ProtocolHelper() = delete;

    // Collections carry a one-byte count.
    static constexpr int32_t MaxCollectionCount = 255;
    // Texts carry a signed 16-bit byte count.
    static constexpr int32_t MaxTextBytes = 32767;

    template <class T>
    using PerElementSerializeDelegate = void (*)(const T& element, std::span<uint8_t> target, int32_t& targetOffset);
    template <class T>
    using PerElementDeserializeDelegate = void (*)(T& element, std::span<const uint8_t> source, int32_t& targetOffset);

    // Least significant bit first; at most 32 bits; nothing for 0 or fewer.
    // Inline, as every compressed record field is written and read through
    // them: the (at most five) bytes a span touches are one 64-bit word
    // wherever eight bytes are left from its first byte, and taken byte by
    // byte only near the array's end.
    static void WriteBits(uint32_t source, int32_t bitsAmount, std::span<uint8_t> target, int32_t& offsetBits) {
        if (bitsAmount <= 0) return;
        const BitSpan span(bitsAmount, offsetBits);
        const uint64_t bits = (uint64_t{source} << span.shift) & span.mask;
        if (span.first + 8 > target.size()) return WriteBitsNearEnd(bits, bitsAmount, target, offsetBits);
        uint8_t* word = target.data() + span.first;
        StoreWord(word, (LoadWord(word) & ~span.mask) | bits);
        offsetBits += bitsAmount;
    }
    static uint32_t ReadBits(int32_t bitsAmount, std::span<const uint8_t> source, int32_t& offsetBits) {
        if (bitsAmount <= 0) return 0;
        const BitSpan span(bitsAmount, offsetBits);
        if (span.first + 8 > source.size()) return ReadBitsNearEnd(bitsAmount, source, offsetBits);
        offsetBits += bitsAmount;
        return static_cast<uint32_t>((LoadWord(source.data() + span.first) & span.mask) >> span.shift);
    }

    static void Serialize(uint8_t value, std::span<uint8_t> target, int32_t& targetOffset) {
        target[Checked(target.size(), targetOffset, 1)] = value;
        targetOffset += 1;
    }
    static void Serialize(bool value, std::span<uint8_t> target, int32_t& targetOffset) {
        Serialize(static_cast<uint8_t>(value ? 1 : 0), target, targetOffset);
    }
    static void Serialize(int16_t value, std::span<uint8_t> target, int32_t& targetOffset) {
        WriteLittleEndian(value, target, targetOffset);
    }
    static void Serialize(int32_t value, std::span<uint8_t> target, int32_t& targetOffset) {
        WriteLittleEndian(value, target, targetOffset);
    }
    static void Serialize(float value, std::span<uint8_t> target, int32_t& targetOffset) {
        WriteLittleEndian(value, target, targetOffset);
    }
    // Refuses texts over MaxTextBytes UTF-8 bytes instead of wrapping the count.
    static void Serialize(std::string_view value, std::span<uint8_t> target, int32_t& targetOffset);
    static void Serialize(const char* value, std::span<uint8_t>, int32_t&) = delete;

    static void Deserialize(uint8_t& value, std::span<const uint8_t> source, int32_t& target) {
        value = source[Checked(source.size(), target, 1)];
        target += 1;
    }
    static void Deserialize(bool& value, std::span<const uint8_t> source, int32_t& target) {
        uint8_t raw = 0;
        Deserialize(raw, source, target);
        value = raw != 0;
    }
    static void Deserialize(int16_t& value, std::span<const uint8_t> source, int32_t& target) {
        value = ReadLittleEndian<int16_t>(source, target);
    }
    static void Deserialize(int32_t& value, std::span<const uint8_t> source, int32_t& target) {
        value = ReadLittleEndian<int32_t>(source, target);
    }
    static void Deserialize(float& value, std::span<const uint8_t> source, int32_t& target) {
        value = ReadLittleEndian<float>(source, target);
    }
    // Malformed UTF-8 becomes U+FFFD; a negative count is an error.
    static void Deserialize(std::string& value, std::span<const uint8_t> source, int32_t& target);

    template <class E>
    requires(std::is_enum_v<E> && sizeof(E) == 1) static void SerializeByteEnum(E value, std::span<uint8_t> target,
                                                                                int32_t& targetOffset) {
        Serialize(static_cast<uint8_t>(value), target, targetOffset);
    }

    // Takes the byte as it is, whether or not it names a member.
    template <class E>
    requires(std::is_enum_v<E> && sizeof(E) == 1) static void DeserializeByteEnum(E& value,
                                                                                  std::span<const uint8_t> source,
                                                                                  int32_t& target) {
        uint8_t raw = 0;
        Deserialize(raw, source, target);
        value = static_cast<E>(raw);
    }

    template <class T, class Writer>
    static void SerializeList(const std::vector<T>& list, int32_t& targetOffset, std::span<uint8_t> target,
                              Writer perElement) {
        Serialize(CollectionCount(list.size(), "list"), target, targetOffset);
        for (const T& element : list) perElement(element, target, targetOffset);
    }

    // Always replaces the output with a new list.
    template <class T, class Reader>
    static void DeserializeList(std::vector<T>& output, std::span<const uint8_t> source, int32_t& targetOffset,
                                Reader perElement) {
        uint8_t count = 0;
        Deserialize(count, source, targetOffset);
        std::vector<T> list;
        // Every element takes at least one byte, so the rest of the buffer bounds the list.
        list.reserve(std::min<size_t>(count, BytesLeft(source, targetOffset)));
        for (int32_t i = 0; i < count; ++i) {
            T element{};
            perElement(element, source, targetOffset);
            list.push_back(std::move(element));
        }
        output = std::move(list);
    }

    // Entries in the dictionary's enumeration order, each key then value.
    template <class Dictionary, class KeyWriter, class ValueWriter>
    static void SerializeDictionary(const Dictionary& dictionary, int32_t& targetOffset, std::span<uint8_t> target,
                                    KeyWriter keyWriter, ValueWriter valueWriter) {
        Serialize(CollectionCount(dictionary.Count(), "dictionary"), target, targetOffset);
        for (const auto& [key, value] : dictionary) {
            keyWriter(key, target, targetOffset);
            valueWriter(value, target, targetOffset);
        }
    }

    // Always replaces the output with a new dictionary; a repeated key throws
    // the dictionary's duplicate-key error.
    template <class Dictionary, class KeyReader, class ValueReader>
    static void DeserializeDictionary(Dictionary& output, std::span<const uint8_t> source, int32_t& targetOffset,
                                      KeyReader keyReader, ValueReader valueReader) {
        uint8_t count = 0;
        Deserialize(count, source, targetOffset);
        Dictionary dictionary;
        for (int32_t i = 0; i < count; ++i) {
            typename Dictionary::key_type key{};
            typename Dictionary::mapped_type value{};
            keyReader(key, source, targetOffset);
            valueReader(value, source, targetOffset);
            dictionary.Add(std::move(key), std::move(value));
        }
        output = std::move(dictionary);
    }

    // UTF-8 byte count + 2.
    static int32_t GetStringBytesAmount(std::string_view text);
    template <class T>
    static int32_t GetListBytesAmount(const std::vector<T>& list, int32_t bytesPerElement) {
        return bytesPerElement * static_cast<int32_t>(list.size()) + 1;
    }
    template <class Dictionary>
    static int32_t GetDictionaryBytesAmount(const Dictionary& dictionary, int32_t bytesPerKeyElement,
                                            int32_t bytesPerValueElement) {
        return static_cast<int32_t>(dictionary.Count()) * (bytesPerKeyElement + bytesPerValueElement) + 1;
    }

    // The bit offset of a byte index; an index no array can reach is out of range.
    static int32_t BitOffset(int32_t offsetBytes) {
        if (offsetBytes < 0 || offsetBytes > INT32_MAX / 8) throw base::IndexOutOfRangeException();
        return offsetBytes * 8;
    }

    // Bytes from index to the end of source; 0 when index lies outside.
    static size_t BytesLeft(std::span<const uint8_t> source, int32_t index) {
        return index < 0 || static_cast<size_t>(index) >= source.size() ? 0
                                                                        : source.size() - static_cast<size_t>(index);
    }

private:
    // The bytes a span of bits touches, and where it starts in the first of them.
    struct BitSpan {
        size_t first;   // first byte
        size_t end;     // one past the last byte
        int32_t shift;  // of the span's first bit in the first byte
        uint64_t mask;  // the span's bits, counted from bit 0 of the first byte

        // Fails for more than 32 bits and for a negative offset.
        BitSpan(int32_t bitsAmount, int32_t offsetBits) {
            if (bitsAmount > 32 || offsetBits < 0) Refuse(bitsAmount);
            const auto offset = static_cast<size_t>(offsetBits);
            first = offset / 8;
            end = (offset + static_cast<size_t>(bitsAmount) + 7) / 8;
            shift = offsetBits % 8;
            mask = ((uint64_t{1} << bitsAmount) - 1) << shift;
        }
        [[noreturn]] static void Refuse(int32_t bitsAmount);
    };

    // The same a byte at a time, where fewer than eight bytes are left
    // (`bits` already shifted into place). A span that runs past the array's
    // end stops there as a bit-by-bit walk would: the bytes inside are
    // written (or read), the offset moves past their bits, and the access fails.
    static void WriteBitsNearEnd(uint64_t bits, int32_t bitsAmount, std::span<uint8_t> target, int32_t& offsetBits);
    static uint32_t ReadBitsNearEnd(int32_t bitsAmount, std::span<const uint8_t> source, int32_t& offsetBits);

    // Eight bytes as a little-endian word; the platforms are little-endian.
    static_assert(std::endian::native == std::endian::little);
    static uint64_t LoadWord(const uint8_t* bytes) {
        uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    static void StoreWord(uint8_t* bytes, uint64_t word) { std::memcpy(bytes, &word, sizeof word); }

    // Start of a span of `count` bytes at index, or an out-of-range error.
    static size_t Checked(size_t size, int32_t index, size_t count) {
        if (index < 0 || static_cast<size_t>(index) > size || size - static_cast<size_t>(index) < count)
            ThrowOutOfRange();
        return static_cast<size_t>(index);
    }
    [[noreturn]] static void ThrowOutOfRange();

    // The unsigned integer of a 2- or 4-byte field's bits.
    template <class T>
    using BitsOf = std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>;

    template <class T>
    static void WriteLittleEndian(T value, std::span<uint8_t> target, int32_t& offset) {
        static_assert(sizeof(T) == 2 || sizeof(T) == 4);
        const size_t at = Checked(target.size(), offset, sizeof(T));
        BitsOf<T> bits;
        std::memcpy(&bits, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i) target[at + i] = static_cast<uint8_t>(bits >> (8 * i));
        offset += static_cast<int32_t>(sizeof(T));
    }

    template <class T>
    static T ReadLittleEndian(std::span<const uint8_t> source, int32_t& offset) {
        static_assert(sizeof(T) == 2 || sizeof(T) == 4);
        using Bits = BitsOf<T>;
        const size_t at = Checked(source.size(), offset, sizeof(T));
        Bits bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<Bits>(source[at + i]) << (8 * i));
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        offset += static_cast<int32_t>(sizeof(T));
        return value;
    }

    // The count byte of a collection; more than 255 entries cannot travel.
    static uint8_t CollectionCount(size_t count, const char* paramName);
};

}  // namespace Vornak::Common::Serialization
