/*
 * Packs one float as a quantised code at a byte position and reads it back, with the range and bit
 * count taken from the field's own settings.
 */
#include "protocol/records/compression/CompressedFloat.h"

#include "protocol/records/ProtocolHelper.h"
#include "protocol/records/compression/CompressionHelper.h"

namespace Vornak::Common::Compression {

using Serialization::ProtocolHelper;

void CompressedFloat::Compress(std::span<uint8_t> target, int32_t& offsetBytes) const {
    int32_t offsetBits = ProtocolHelper::BitOffset(offsetBytes);
    ProtocolHelper::WriteBits(
        CompressionHelper::QuantizeFloat(settings_.valueBits, value_, settings_.rangeFrom, settings_.rangeTo),
        settings_.valueBits, target, offsetBits);
    // The step is in whole bytes, so a 10-bit code takes 2 bytes and the next field starts on a
    // byte boundary.
    offsetBytes += GetCompressedSize();
}

void CompressedFloat::Decompress(std::span<const uint8_t> source, int32_t& offsetBytes) {
    int32_t offsetBits = ProtocolHelper::BitOffset(offsetBytes);
    const uint32_t code = ProtocolHelper::ReadBits(settings_.valueBits, source, offsetBits);
    // The result is a grid value of the range, so it can differ slightly from the float that was
    // compressed.
    value_ = CompressionHelper::DequantizeFloat(settings_.valueBits, code, settings_.rangeFrom, settings_.rangeTo);
    offsetBytes += GetCompressedSize();
}

}  // namespace Vornak::Common::Compression
