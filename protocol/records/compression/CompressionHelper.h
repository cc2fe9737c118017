#pragma once
// Float quantisation shared by every compressed record field. Client and
// server must agree bit for bit, so the steps keep their float/double order.
// The quantiser is inline: every compressed field of every record written
// runs it.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace Vornak::Common::Compression {

class CompressionHelper {
public:
    CompressionHelper() = delete;

    // A value in min..max as an unsigned integer of `bits` bits (0 to 32),
    // rounded half to even; values outside the range are clamped, NaN gives 0.
    static uint32_t QuantizeFloat(int32_t bits, float value, float min, float max) {
        const double maxCode = MaxCode(bits);
        float normalized = 0.0f;
        // An empty range maps everything to 0.
        if (!engine::Mathf::Approximately(min, max)) {
            const float clamped = engine::Mathf::Clamp(value, min, max);
            normalized = (clamped - min) / (max - min);
        }
        if (std::isnan(normalized)) return 0;
        return RoundHalfToEven(std::clamp(static_cast<double>(normalized), 0.0, 1.0) * maxCode);
    }
    // The grid value of a code, in min..max.
    static float DequantizeFloat(int32_t bits, uint32_t quantizedValue, float min, float max);
    // ceil(bits / 8).
    static constexpr int32_t GetSizeInBytesToFit(int32_t bits) {
        return bits <= 0 ? 0 : (bits + 7) / 8;
    }

private:
    // 2^bits - 1; the shift would be undefined beyond 32 bits.
    static double MaxCode(int32_t bits) {
        if (bits < 0 || bits > 32) ThrowBitsOutOfRange();
        return static_cast<double>((int64_t{1} << bits) - 1);
    }
    [[noreturn]] static void ThrowBitsOutOfRange();

    // For 0 <= value <= 2^32 - 1, as QuantizeFloat gives it. Doubles from
    // 2^52 on have no fraction bits, so adding 2^52 rounds the value to an
    // integer exactly as the definition does, half to even (the arithmetic's
    // own rounding; nothing in the process leaves the default rounding
    // mode), and taking 2^52 off again is exact. Three instructions in place
    // of a floor, a fraction and a parity test, measured on every field.
    static uint32_t RoundHalfToEven(double value) {
        constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
        const double rounded = (value + kNoFractionBits) - kNoFractionBits;
        return static_cast<uint32_t>(static_cast<int64_t>(rounded));
    }
};

}  // namespace Vornak::Common::Compression
