#pragma once
// The fixed quantisation settings every compressed record field is built
// with. Read-only and built at compile time, so any thread may read them.

#include <cstdint>

#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"

namespace Vornak::Common::Compression {

enum class CompressedVector2Settings : int32_t { direction = 0, position = 1, normalizedVector = 2 };

enum class CompressedFloatSettings : int32_t {
    rotation = 0,
    normalizedValue = 1,
    radius = 2,
    speed = 3,
};

class CompressionSettings {
public:
    CompressionSettings() = delete;

    // The setting of a key; a value outside the enumeration is a missing key.
    static const CompressedVector2::Vector2CompressionData& vectorCompressionSettings(CompressedVector2Settings key);
    static const CompressedFloat::FloatCompressionData& floatCompressionSettings(CompressedFloatSettings key);

    // A field of the given setting holding a value.
    static CompressedVector2 Vector(CompressedVector2Settings key, engine::Vector2 value = {}) {
        return {value, vectorCompressionSettings(key)};
    }
    static CompressedFloat Float(CompressedFloatSettings key, float value = 0.0f) {
        return {value, floatCompressionSettings(key)};
    }
};

}  // namespace Vornak::Common::Compression
