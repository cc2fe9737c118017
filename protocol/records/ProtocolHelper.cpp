/*
 * Holds the out-of-line part of the field encoding: bit spans close to the array's end, texts, the
 * collection count check and the throwing helpers. The inline bit functions come here when fewer
 * than eight bytes are left from the span's first byte. Texts are a count followed by bytes, and
 * each step checks its range before touching the array.
 */
#include "protocol/records/ProtocolHelper.h"

#include <cstring>

#include "base/Utf.h"

namespace Vornak::Common::Serialization {

void ProtocolHelper::BitSpan::Refuse(int32_t bitsAmount) {
    // Reached for too many bits or a negative offset; the bit count is tested first, so it decides
    // the error when both are wrong.
    if (bitsAmount > 32) throw base::ArgumentOutOfRangeException("bitsAmount");
    throw base::IndexOutOfRangeException();
}

namespace {

// Where a span runs past the array's end: the offset moves past the bits of
// the bytes inside it.
[[noreturn]] void StopAtEnd(size_t size, size_t first, int32_t shift, int32_t& offsetBits) {
    // With size 2, first 1 and shift 3 the offset moves 8 - 3 = 5 bits, to the array's end. A span
    // starting at or past the end moves nothing.
    if (size > first) offsetBits += static_cast<int32_t>(8 * (size - first)) - shift;
    throw base::IndexOutOfRangeException();
}

}  // namespace

void ProtocolHelper::WriteBitsNearEnd(uint64_t bits, int32_t bitsAmount, std::span<uint8_t> target,
                                      int32_t& offsetBits) {
    const BitSpan span(bitsAmount, offsetBits);
    const size_t stop = std::min(span.end, target.size());
    for (size_t i = span.first; i < stop; ++i) {
        const size_t at = 8 * (i - span.first);
        // Bits outside the span keep their value. Four bits at offset 6 have mask 0x3C0: byte 0
        // changes in bits 6 and 7, byte 1 in bits 0 and 1.
        target[i] = static_cast<uint8_t>((target[i] & ~(span.mask >> at)) | (bits >> at));
    }
    if (span.end > target.size()) StopAtEnd(target.size(), span.first, span.shift, offsetBits);
    offsetBits += bitsAmount;
}

uint32_t ProtocolHelper::ReadBitsNearEnd(int32_t bitsAmount, std::span<const uint8_t> source, int32_t& offsetBits) {
    const BitSpan span(bitsAmount, offsetBits);
    if (span.end > source.size()) StopAtEnd(source.size(), span.first, span.shift, offsetBits);
    uint64_t word = 0;
    for (size_t i = span.first; i < span.end; ++i) word |= uint64_t{source[i]} << (8 * (i - span.first));
    offsetBits += bitsAmount;
    return static_cast<uint32_t>((word & span.mask) >> span.shift);
}

void ProtocolHelper::ThrowOutOfRange() { throw base::IndexOutOfRangeException(); }

void ProtocolHelper::Serialize(std::string_view value, std::span<uint8_t> target, int32_t& targetOffset) {
    // Checked before the count is written, so a refused text leaves target and offset untouched.
    if (value.size() > static_cast<size_t>(MaxTextBytes))
        throw base::ArgumentOutOfRangeException("value", "A text longer than 32767 UTF-8 bytes cannot be written.");
    Serialize(static_cast<int16_t>(value.size()), target, targetOffset);
    const size_t at = Checked(target.size(), targetOffset, value.size());
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!value.empty()) std::memcpy(target.data() + at, value.data(), value.size());
    targetOffset += static_cast<int32_t>(value.size());
}

void ProtocolHelper::Deserialize(std::string& value, std::span<const uint8_t> source, int32_t& target) {
    int16_t count = 0;
    Deserialize(count, source, target);
    // Must come before the cast to size_t, which would turn -1 into a huge length.
    if (count < 0) throw base::ArgumentOutOfRangeException("count");
    const size_t at = Checked(source.size(), target, static_cast<size_t>(count));
    value = base::ToValidUtf8(
        std::string_view(reinterpret_cast<const char*>(source.data() + at), static_cast<size_t>(count)));
    // Advances by the encoded count, not value.size(), since replacing malformed bytes can change
    // the text's length.
    target += count;
}

int32_t ProtocolHelper::GetStringBytesAmount(std::string_view text) { return static_cast<int32_t>(text.size()) + 2; }

uint8_t ProtocolHelper::CollectionCount(size_t count, const char* paramName) {
    // Without this check 256 entries would wrap to a count of 0.
    if (count > static_cast<size_t>(MaxCollectionCount))
        throw base::ArgumentOutOfRangeException(paramName, "A collection of more than 255 entries cannot be written.");
    return static_cast<uint8_t>(count);
}

}  // namespace Vornak::Common::Serialization
