#include "protocol/records/ProtocolHelper.h"

#include <cstring>

#include "base/Utf.h"

namespace Vornak::Common::Serialization {

namespace {

// Start of a span of `count` bytes at index, or an out-of-range error.
size_t Checked(size_t size, int32_t index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) > size || size - static_cast<size_t>(index) < count)
        throw base::IndexOutOfRangeException();
    return static_cast<size_t>(index);
}

template <class T>
void WriteLittleEndian(T value, std::span<uint8_t> target, int32_t& offset) {
    const size_t at = Checked(target.size(), offset, sizeof(T));
    std::make_unsigned_t<T> bits;
    std::memcpy(&bits, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) target[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    offset += static_cast<int32_t>(sizeof(T));
}

template <class T>
T ReadLittleEndian(std::span<const uint8_t> source, int32_t& offset) {
    const size_t at = Checked(source.size(), offset, sizeof(T));
    std::make_unsigned_t<T> bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<std::make_unsigned_t<T>>(
            static_cast<std::make_unsigned_t<T>>(source[at + i]) << (8 * i));
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    offset += static_cast<int32_t>(sizeof(T));
    return value;
}

}  // namespace

void ProtocolHelper::WriteBits(uint32_t source, int32_t bitsAmount, std::span<uint8_t> target,
                               int32_t& offsetBits) {
    if (bitsAmount <= 0) return;
    if (bitsAmount > 32) throw base::ArgumentOutOfRangeException("bitsAmount");
    if (offsetBits < 0) throw base::IndexOutOfRangeException();
    // A byte at a time; a byte outside the array stops the write there.
    int32_t remaining = bitsAmount;
    while (remaining > 0) {
        const size_t byte = Checked(target.size(), offsetBits / 8, 1);
        const int32_t shift = offsetBits % 8;
        const int32_t count = std::min(8 - shift, remaining);
        const uint32_t mask = ((1u << count) - 1u) << shift;
        const uint32_t bits = (source << shift) & mask;
        target[byte] = static_cast<uint8_t>((target[byte] & ~mask) | bits);
        source >>= count;
        remaining -= count;
        offsetBits += count;
    }
}

uint32_t ProtocolHelper::ReadBits(int32_t bitsAmount, std::span<const uint8_t> source,
                                  int32_t& offsetBits) {
    if (bitsAmount <= 0) return 0;
    if (bitsAmount > 32) throw base::ArgumentOutOfRangeException("bitsAmount");
    if (offsetBits < 0) throw base::IndexOutOfRangeException();
    uint32_t result = 0;
    int32_t done = 0;
    while (done < bitsAmount) {
        const size_t byte = Checked(source.size(), offsetBits / 8, 1);
        const int32_t shift = offsetBits % 8;
        const int32_t count = std::min(8 - shift, bitsAmount - done);
        const uint32_t bits = (static_cast<uint32_t>(source[byte]) >> shift) & ((1u << count) - 1u);
        result |= bits << done;
        done += count;
        offsetBits += count;
    }
    return result;
}

void ProtocolHelper::Serialize(uint8_t value, std::span<uint8_t> target, int32_t& targetOffset) {
    target[Checked(target.size(), targetOffset, 1)] = value;
    targetOffset += 1;
}

void ProtocolHelper::Serialize(bool value, std::span<uint8_t> target, int32_t& targetOffset) {
    Serialize(static_cast<uint8_t>(value ? 1 : 0), target, targetOffset);
}

void ProtocolHelper::Serialize(int16_t value, std::span<uint8_t> target, int32_t& targetOffset) {
    WriteLittleEndian(value, target, targetOffset);
}

void ProtocolHelper::Serialize(int32_t value, std::span<uint8_t> target, int32_t& targetOffset) {
    WriteLittleEndian(value, target, targetOffset);
}

void ProtocolHelper::Serialize(float value, std::span<uint8_t> target, int32_t& targetOffset) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLittleEndian(static_cast<int32_t>(bits), target, targetOffset);
}

void ProtocolHelper::Serialize(std::string_view value, std::span<uint8_t> target,
                               int32_t& targetOffset) {
    if (value.size() > static_cast<size_t>(MaxTextBytes))
        throw base::ArgumentOutOfRangeException(
            "value", "A text longer than 32767 UTF-8 bytes cannot be written.");
    Serialize(static_cast<int16_t>(value.size()), target, targetOffset);
    const size_t at = Checked(target.size(), targetOffset, value.size());
    if (!value.empty()) std::memcpy(target.data() + at, value.data(), value.size());
    targetOffset += static_cast<int32_t>(value.size());
}

void ProtocolHelper::Deserialize(uint8_t& value, std::span<const uint8_t> source, int32_t& target) {
    value = source[Checked(source.size(), target, 1)];
    target += 1;
}

void ProtocolHelper::Deserialize(bool& value, std::span<const uint8_t> source, int32_t& target) {
    uint8_t raw = 0;
    Deserialize(raw, source, target);
    value = raw != 0;
}

void ProtocolHelper::Deserialize(int16_t& value, std::span<const uint8_t> source, int32_t& target) {
    value = ReadLittleEndian<int16_t>(source, target);
}

void ProtocolHelper::Deserialize(int32_t& value, std::span<const uint8_t> source, int32_t& target) {
    value = ReadLittleEndian<int32_t>(source, target);
}

void ProtocolHelper::Deserialize(float& value, std::span<const uint8_t> source, int32_t& target) {
    const auto bits = static_cast<uint32_t>(ReadLittleEndian<int32_t>(source, target));
    std::memcpy(&value, &bits, sizeof value);
}

void ProtocolHelper::Deserialize(std::string& value, std::span<const uint8_t> source,
                                 int32_t& target) {
    int16_t count = 0;
    Deserialize(count, source, target);
    if (count < 0) throw base::ArgumentOutOfRangeException("count");
    const size_t at = Checked(source.size(), target, static_cast<size_t>(count));
    value = base::ToValidUtf8(std::string_view(reinterpret_cast<const char*>(source.data() + at),
                                               static_cast<size_t>(count)));
    target += count;
}

int32_t ProtocolHelper::GetStringBytesAmount(std::string_view text) {
    return static_cast<int32_t>(text.size()) + 2;
}

uint8_t ProtocolHelper::CollectionCount(size_t count, const char* paramName) {
    if (count > static_cast<size_t>(MaxCollectionCount))
        throw base::ArgumentOutOfRangeException(
            paramName, "A collection of more than 255 entries cannot be written.");
    return static_cast<uint8_t>(count);
}

}  // namespace Vornak::Common::Serialization
