#include "protocol/records/compression/CompressionHelper.h"

namespace Vornak::Common::Compression {

float CompressionHelper::DequantizeFloat(int32_t bits, uint32_t quantizedValue, float min, float max) {
    const double maxCode = Quantizer::MaxCode(bits);
    // Zero bits carry no information: every code reads as the range's start.
    const double t = maxCode == 0.0 ? 0.0 : std::min(quantizedValue / maxCode, 1.0);
    return static_cast<float>(t * static_cast<double>(max - min) + static_cast<double>(min));
}

}  // namespace Vornak::Common::Compression
