#pragma once
// Float quantisation shared by every compressed record field. Client and
// server must agree bit for bit, so the steps keep their float/double order.

#include <cstdint>

namespace Vornak::Common::Compression {

class CompressionHelper {
public:
    CompressionHelper() = delete;

    // A value in min..max as an unsigned integer of `bits` bits (0 to 32),
    // rounded half to even; values outside the range are clamped, NaN gives 0.
    static uint32_t QuantizeFloat(int32_t bits, float value, float min, float max);
    // The grid value of a code, in min..max.
    static float DequantizeFloat(int32_t bits, uint32_t quantizedValue, float min, float max);
    // ceil(bits / 8).
    static int32_t GetSizeInBytesToFit(int32_t bits);
};

}  // namespace Vornak::Common::Compression
