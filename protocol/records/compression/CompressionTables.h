#pragma once
// The fixed quantisation settings every compressed record field is built
// with, one row per setting key (CompressionSettings names them), and each
// row's ready quantizers. Built at compile time, so any thread may read them
// and a writer that inlines them works with constants.

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"
#include "protocol/records/compression/Quantizer.h"

namespace Vornak::Common::Compression {

inline constexpr std::array<CompressedVector2::Vector2CompressionData, 3> kVectorSettingsTable{{
    {true, -1.0f, 1.0f, -1.0f, 1.0f, 7, 7},             // direction
    {false, -128.0f, 128.0f, -128.0f, 128.0f, 24, 24},  // position
    {false, 0.0f, 1.0f, 0.0f, 1.0f, 8, 8},              // normalizedVector
}};

inline constexpr std::array<CompressedFloat::FloatCompressionData, 4> kFloatSettingsTable{{
    {-360.0f, 360.0f, 16},  // rotation
    {0.0f, 1.0f, 8},        // normalizedValue
    {0.0f, 10.0f, 8},       // radius
    {0.0f, 11.0f, 8},       // speed
}};

// The quantizers of a vector setting, one per component.
struct VectorQuantizers {
    Quantizer x;
    Quantizer y;
};

inline constexpr Quantizer QuantizerFor(const CompressedFloat::FloatCompressionData& s) {
    return {s.valueBits, s.rangeFrom, s.rangeTo};
}
inline constexpr VectorQuantizers QuantizersFor(const CompressedVector2::Vector2CompressionData& s) {
    return {{s.xValueBits, s.xRangeFrom, s.xRangeTo}, {s.yValueBits, s.yRangeFrom, s.yRangeTo}};
}

inline constexpr auto kFloatQuantizerTable = [] {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Quantizer, sizeof...(I)>{QuantizerFor(kFloatSettingsTable[I])...};
    }
    (std::make_index_sequence<kFloatSettingsTable.size()>{});
}();

inline constexpr auto kVectorQuantizerTable = [] {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<VectorQuantizers, sizeof...(I)>{QuantizersFor(kVectorSettingsTable[I])...};
    }
    (std::make_index_sequence<kVectorSettingsTable.size()>{});
}();

// Whether a field's setting is a row's, bit for bit.
inline bool SameSettings(const CompressedFloat::FloatCompressionData& a,
                         const CompressedFloat::FloatCompressionData& b) {
    static_assert(sizeof a == 12, "no padding");
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool SameSettings(const CompressedVector2::Vector2CompressionData& a,
                         const CompressedVector2::Vector2CompressionData& b) {
    // Past the flag (and its padding), the ranges and bit counts without a gap.
    constexpr std::size_t from = offsetof(CompressedVector2::Vector2CompressionData, xRangeFrom);
    static_assert(sizeof a - from == 4 * sizeof(float) + 2 * sizeof(int32_t), "no padding");
    return a.isUnit == b.isUnit && std::memcmp(reinterpret_cast<const char*>(&a) + from,
                                               reinterpret_cast<const char*>(&b) + from, sizeof a - from) == 0;
}

// A field's value (or one component's) quantized with the ready quantizer
// of the row its record builds it with, where the field still has that
// row's setting; else with its own setting made ready for this value alone
// (out of line, so that the row's path stays small enough to inline into the
// record writers, where a constant row makes the quantizer's values constants).
inline uint32_t QuantizedValue(const CompressedFloat& field, std::size_t row) {
    const auto& s = field.Settings();
    if (SameSettings(s, kFloatSettingsTable[row])) {
        return kFloatQuantizerTable[row].Quantize(field.Value());
    }
    return Quantizer::QuantizeOnce(s.valueBits, field.Value(), s.rangeFrom, s.rangeTo);
}
inline uint32_t QuantizedX(const CompressedVector2& field, std::size_t row, bool rowSettings) {
    const auto& s = field.Settings();
    if (rowSettings) return kVectorQuantizerTable[row].x.Quantize(field.Value().x);
    return Quantizer::QuantizeOnce(s.xValueBits, field.Value().x, s.xRangeFrom, s.xRangeTo);
}
inline uint32_t QuantizedY(const CompressedVector2& field, std::size_t row, bool rowSettings) {
    const auto& s = field.Settings();
    if (rowSettings) return kVectorQuantizerTable[row].y.Quantize(field.Value().y);
    return Quantizer::QuantizeOnce(s.yValueBits, field.Value().y, s.yRangeFrom, s.yRangeTo);
}

}  // namespace Vornak::Common::Compression
