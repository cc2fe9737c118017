/*
 * Packs a 2D vector into a bit run at a byte position and rebuilds it, in one of two forms chosen
 * by the settings. The plain form stores both components. The unit form stores two head bits and
 * the smaller component, and Decompress recovers the larger one from the unit length. Both methods
 * must walk the bits in the same order with equal settings, since nothing in the data tells which
 * form was used.
 */
#include "protocol/records/compression/CompressedVector2.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "protocol/records/ProtocolHelper.h"
#include "protocol/records/compression/CompressionHelper.h"

namespace Vornak::Common::Compression {

using Serialization::ProtocolHelper;

void CompressedVector2::Compress(std::span<uint8_t> target, int32_t& offsetBytes) const {
    const Vector2CompressionData& s = settings_;
    int32_t offsetBits = ProtocolHelper::BitOffset(offsetBytes);
    if (!s.isUnit) {
        // The shared offsetBits carries on from x to y, so y starts at the very next bit, not at a
        // new byte.
        ProtocolHelper::WriteBits(CompressionHelper::QuantizeFloat(s.xValueBits, value_.x, s.xRangeFrom, s.xRangeTo),
                                  s.xValueBits, target, offsetBits);
        ProtocolHelper::WriteBits(CompressionHelper::QuantizeFloat(s.yValueBits, value_.y, s.yRangeFrom, s.yRangeTo),
                                  s.yValueBits, target, offsetBits);
    } else {
        // The larger component is the one left out because rebuilding it is then stable: an error
        // in the smaller one is not magnified by the square root.
        const auto [xLarger, minus] = SplitUnit(value_);
        const Vector2Component component = xLarger ? Vector2Component::x : Vector2Component::y;
        const Vector2Sign sign = minus ? Vector2Sign::minus : Vector2Sign::plus;
        // The axis bit, then the sign bit.
        const uint32_t head = static_cast<uint32_t>(component) | static_cast<uint32_t>(sign) << 1;
        // For (0.6, -0.8), y is larger and negative, so the head is 1 | 1 << 1 = 3, and 0.6
        // follows as the x code.
        ProtocolHelper::WriteBits(head, 2, target, offsetBits);
        // The smaller component, with its own range and bit count.
        const uint32_t code = xLarger
                                  ? CompressionHelper::QuantizeFloat(s.yValueBits, value_.y, s.yRangeFrom, s.yRangeTo)
                                  : CompressionHelper::QuantizeFloat(s.xValueBits, value_.x, s.xRangeFrom, s.xRangeTo);
        ProtocolHelper::WriteBits(code, xLarger ? s.yValueBits : s.xValueBits, target, offsetBits);
    }
    // The size doesn't depend on the axis chosen. With 7 bits for x and 5 for y it is 2 + 7 = 9
    // bits, so 2 bytes, even when only the 5-bit y code was written.
    offsetBytes += GetCompressedSize();
}

void CompressedVector2::Decompress(std::span<const uint8_t> source, int32_t& offsetBytes) {
    const Vector2CompressionData& s = settings_;
    int32_t offsetBits = ProtocolHelper::BitOffset(offsetBytes);
    if (!s.isUnit) {
        const uint32_t x = ProtocolHelper::ReadBits(s.xValueBits, source, offsetBits);
        const uint32_t y = ProtocolHelper::ReadBits(s.yValueBits, source, offsetBits);
        value_ = {CompressionHelper::DequantizeFloat(s.xValueBits, x, s.xRangeFrom, s.xRangeTo),
                  CompressionHelper::DequantizeFloat(s.yValueBits, y, s.yRangeFrom, s.yRangeTo)};
    } else {
        // The head has to be read first, as it decides whose range and bit count apply to the code
        // behind it.
        const uint32_t head = ProtocolHelper::ReadBits(2, source, offsetBits);
        const auto component = static_cast<Vector2Component>(head & 1u);
        const auto sign = static_cast<Vector2Sign>(head >> 1);
        const bool xLarger = component == Vector2Component::x;
        float smaller;
        if (xLarger) {
            const uint32_t code = ProtocolHelper::ReadBits(s.yValueBits, source, offsetBits);
            smaller = CompressionHelper::DequantizeFloat(s.yValueBits, code, s.yRangeFrom, s.yRangeTo);
        } else {
            const uint32_t code = ProtocolHelper::ReadBits(s.xValueBits, source, offsetBits);
            smaller = CompressionHelper::DequantizeFloat(s.xValueBits, code, s.xRangeFrom, s.xRangeTo);
        }
        // From a smaller component of 0.6 this gives the root of 1 - 0.36, which is 0.8. Min keeps
        // the root's argument from going negative when the range reaches beyond 1. The original
        // length is not stored, so a vector that was not unit length does not keep it.
        const float magnitude = engine::Mathf::Sqrt(1.0f - engine::Mathf::Min(smaller * smaller, 1.0f));
        const float larger = (sign == Vector2Sign::minus ? -1.0f : 1.0f) * magnitude;
        value_ = xLarger ? engine::Vector2{larger, smaller} : engine::Vector2{smaller, larger};
    }
    offsetBytes += GetCompressedSize();
}

}  // namespace Vornak::Common::Compression
