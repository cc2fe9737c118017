#include "protocol/records/compression/CompressionSettings.h"

#include <array>

#include "base/Exceptions.h"

namespace Vornak::Common::Compression {

namespace {

using VectorData = CompressedVector2::Vector2CompressionData;
using FloatData = CompressedFloat::FloatCompressionData;

constexpr std::array<VectorData, 3> kVectorSettings{{
    {true, -1.0f, 1.0f, -1.0f, 1.0f, 7, 7},             // direction
    {false, -128.0f, 128.0f, -128.0f, 128.0f, 24, 24},  // position
    {false, 0.0f, 1.0f, 0.0f, 1.0f, 8, 8},              // normalizedVector
}};

constexpr std::array<FloatData, 4> kFloatSettings{{
    {-360.0f, 360.0f, 16},  // rotation
    {0.0f, 1.0f, 8},        // normalizedValue
    {0.0f, 10.0f, 8},       // radius
    {0.0f, 11.0f, 8},       // speed
}};

template <class Table, class Key>
const auto& Lookup(const Table& table, Key key) {
    const auto index = static_cast<int32_t>(key);
    if (index < 0 || static_cast<size_t>(index) >= table.size()) throw base::KeyNotFoundException();
    return table[static_cast<size_t>(index)];
}

}  // namespace

const VectorData& CompressionSettings::vectorCompressionSettings(CompressedVector2Settings key) {
    return Lookup(kVectorSettings, key);
}

const FloatData& CompressionSettings::floatCompressionSettings(CompressedFloatSettings key) {
    return Lookup(kFloatSettings, key);
}

}  // namespace Vornak::Common::Compression
