/*
 * Handles length-prefixed text, copies the rest of one buffer into another and guards the one-byte
 * counts of collections. Ranges are checked before bytes are touched, and the caller's offset
 * moves past what was handled, so successive calls walk through one buffer.
 */
#include "protocol/serialization/ByteSerializer.h"

#include "base/Utf.h"

namespace DWebSockets::Serialization {

void ByteSerializer::Serialize(std::string_view value, std::span<std::uint8_t> target, std::int32_t& offset) {
    if (value.size() > static_cast<std::size_t>(MaxTextBytes)) {
        throw base::ArgumentOutOfRangeException("value", "A text travels with at most " + std::to_string(MaxTextBytes) +
                                                             " UTF-8 bytes; this one has " +
                                                             std::to_string(value.size()) + ".");
    }
    // Count and bytes are checked together, so a text that does not fit leaves no lone count
    // behind and the offset unmoved: "abc" needs 5 bytes.
    CheckRange(target.size(), offset, 2 + value.size());
    Serialize(static_cast<std::int16_t>(value.size()), target, offset);
    // An empty view may carry a null pointer, which memcpy must not be given even for 0 bytes.
    if (!value.empty()) std::memcpy(target.data() + offset, value.data(), value.size());
    offset += static_cast<std::int32_t>(value.size());
}

void ByteSerializer::Deserialize(std::string& value, std::span<const std::uint8_t> source, std::int32_t& offset) {
    std::int16_t count = 0;
    Deserialize(count, source, offset);
    // Bytes FF FF read as -1. Refused here, before the cast to an unsigned size would turn it into
    // a huge width.
    if (count < 0) {
        throw base::ArgumentOutOfRangeException("count", "Non-negative number required.");
    }
    CheckRange(source.size(), offset, static_cast<std::size_t>(count));
    const std::string_view bytes(reinterpret_cast<const char*>(source.data()) + offset,
                                 static_cast<std::size_t>(count));
    value = base::IsValidUtf8(bytes) ? std::string(bytes) : base::ToValidUtf8(bytes);
    // Advances by the encoded bytes, not by value.size(), which can differ once malformed UTF-8
    // has been replaced.
    offset += count;
}

void ByteSerializer::ThrowOutOfRange() { throw base::IndexOutOfRangeException(); }

void ByteSerializer::CopyBytes(std::span<const std::uint8_t> from, std::span<std::uint8_t> to, std::int32_t& fromOffset,
                               std::int32_t& toOffset) {
    // Width 0 tests only that fromOffset lies within the buffer; otherwise the subtraction below
    // could wrap.
    CheckRange(from.size(), fromOffset, 0);
    const std::size_t count = from.size() - static_cast<std::size_t>(fromOffset);
    CheckRange(to.size(), toOffset, count);
    if (count != 0) std::memcpy(to.data() + toOffset, from.data() + fromOffset, count);
    fromOffset += static_cast<std::int32_t>(count);
    toOffset += static_cast<std::int32_t>(count);
}

std::int32_t ByteSerializer::MinimumEncodedSize(const TypeDescriptor& type) {
    switch (type.Code()) {
        case TypeCode::byteType:
        case TypeCode::sbyteType:
        case TypeCode::boolType: return 1;
        case TypeCode::charByte:
        case TypeCode::shortType:
        case TypeCode::ushortType: return 2;
        case TypeCode::intType:
        case TypeCode::uintType:
        case TypeCode::floatType: return 4;
        case TypeCode::longType:
        case TypeCode::ulongType:
        case TypeCode::doubleType: return 8;
        // The count alone, as an empty text has no bytes after it.
        case TypeCode::stringType: return 2;
        default: return 1;  // a count byte, or a record's bytes
    }
}

std::uint8_t ByteSerializer::CollectionCount(std::size_t count) {
    if (count > MaxCollectionCount) {
        throw base::ArgumentOutOfRangeException(
            "count", "A collection travels with at most 255 elements; this one has " + std::to_string(count) + ".");
    }
    return static_cast<std::uint8_t>(count);
}

// Expects offset just past the count byte, where the preceding read has kept it within source, so
// the subtraction cannot wrap. A count of 200 four-byte elements needs 800 bytes; with 100 left it
// fails before the caller reserves memory.
void ByteSerializer::CheckCountFits(std::uint8_t count, std::int32_t minimumElementSize,
                                    std::span<const std::uint8_t> source, std::int32_t offset) {
    const std::size_t left = source.size() - static_cast<std::size_t>(offset);
    if (static_cast<std::size_t>(count) * static_cast<std::size_t>(minimumElementSize) > left) {
        throw base::IndexOutOfRangeException();
    }
}

}  // namespace DWebSockets::Serialization
