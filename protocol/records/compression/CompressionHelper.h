#pragma once
// Float quantisation shared by every compressed record field. Client and
// server must agree bit for bit, so the steps keep their float/double order.
// The quantiser is inline: every compressed field of every record written
// runs it.

#include <algorithm>
#include <cstdint>

#include "protocol/records/compression/Quantizer.h"

namespace Vornak::Common::Compression {

class CompressionHelper {
public:
    CompressionHelper() = delete;

    // A value in min..max as an unsigned integer of `bits` bits (0 to 32),
    // rounded half to even; values outside the range are clamped, NaN gives 0.
    static uint32_t QuantizeFloat(int32_t bits, float value, float min, float max) {
        return Quantizer(bits, min, max).Quantize(value);
    }
    // The grid value of a code, in min..max.
    static float DequantizeFloat(int32_t bits, uint32_t quantizedValue, float min, float max);
    // ceil(bits / 8).
    static constexpr int32_t GetSizeInBytesToFit(int32_t bits) { return bits <= 0 ? 0 : (bits + 7) / 8; }
};

}  // namespace Vornak::Common::Compression
