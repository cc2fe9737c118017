#include "protocol/records/compression/CompressionHelper.h"

#include <algorithm>
#include <cmath>

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"

namespace Vornak::Common::Compression {

namespace {

// 2^bits - 1; the shift would be undefined beyond 32 bits.
double MaxCode(int32_t bits) {
    if (bits < 0 || bits > 32) throw base::ArgumentOutOfRangeException("bits");
    return static_cast<double>((uint64_t{1} << bits) - 1);
}

double RoundHalfToEven(double value) {
    double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) floor += 1.0;
    return floor;
}

}  // namespace

uint32_t CompressionHelper::QuantizeFloat(int32_t bits, float value, float min, float max) {
    const double maxCode = MaxCode(bits);
    float normalized = 0.0f;
    // An empty range maps everything to 0.
    if (!engine::Mathf::Approximately(min, max)) {
        const float clamped = engine::Mathf::Clamp(value, min, max);
        normalized = (clamped - min) / (max - min);
    }
    if (std::isnan(normalized)) return 0;
    const double scaled = std::clamp(static_cast<double>(normalized), 0.0, 1.0) * maxCode;
    return static_cast<uint32_t>(RoundHalfToEven(scaled));
}

float CompressionHelper::DequantizeFloat(int32_t bits, uint32_t quantizedValue, float min,
                                         float max) {
    const double maxCode = MaxCode(bits);
    // Zero bits carry no information: every code reads as the range's start.
    const double t = maxCode == 0.0 ? 0.0 : std::min(quantizedValue / maxCode, 1.0);
    return static_cast<float>(t * static_cast<double>(max - min) + static_cast<double>(min));
}

int32_t CompressionHelper::GetSizeInBytesToFit(int32_t bits) {
    return bits <= 0 ? 0 : (bits + 7) / 8;
}

}  // namespace Vornak::Common::Compression
