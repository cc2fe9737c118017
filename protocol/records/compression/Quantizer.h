#pragma once
// One quantisation setting (bit count and range) made ready for writing:
// what the quantiser derives from the setting alone (the largest code, the
// range's width, whether it is empty) is taken once, at construction, and
// every value then costs only its own steps. The fixed settings' quantizers
// are built at compile time (CompressionTables.h).
// Client and server must agree bit for bit, so the steps keep their
// float/double order.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace Vornak::Common::Compression {

class Quantizer {
public:
    // Bits 0 to 32; others fail with base::ArgumentOutOfRangeException("bits").
    constexpr Quantizer(int32_t bits, float min, float max)
        : maxCode_(MaxCode(bits)),
          min_(min),
          max_(max),
          range_(max - min),
          emptyRange_(engine::Mathf::Approximately(min, max)) {}

    // A value in min..max as an unsigned integer of `bits` bits, rounded half
    // to even; values outside the range are clamped, NaN gives 0, and an
    // empty range maps everything to 0.
    uint32_t Quantize(float value) const {
        float normalized = 0.0f;
        if (!emptyRange_) {
            const float clamped = engine::Mathf::Clamp(value, min_, max_);
            normalized = (clamped - min_) / range_;
        }
        if (std::isnan(normalized)) return 0;
        return RoundHalfToEven(std::clamp(static_cast<double>(normalized), 0.0, 1.0) * maxCode_);
    }

    // The same for a setting used once: out of line.
    static uint32_t QuantizeOnce(int32_t bits, float value, float min, float max);

    // 2^bits - 1; the shift would be undefined beyond 32 bits.
    static constexpr double MaxCode(int32_t bits) {
        if (bits < 0 || bits > 32) ThrowBitsOutOfRange();
        return static_cast<double>((int64_t{1} << bits) - 1);
    }

private:
    [[noreturn]] static void ThrowBitsOutOfRange();

    // For 0 <= value <= 2^32 - 1, as Quantize gives it. Doubles from 2^52 on
    // have no fraction bits, so adding 2^52 rounds the value to an integer
    // exactly as the definition does, half to even (the arithmetic's own
    // rounding; nothing in the process leaves the default rounding mode), and
    // taking 2^52 off again is exact.
    static uint32_t RoundHalfToEven(double value) {
        constexpr double kNoFractionBits = 4503599627370496.0;  // 2^52
        const double rounded = (value + kNoFractionBits) - kNoFractionBits;
        return static_cast<uint32_t>(static_cast<int64_t>(rounded));
    }

    double maxCode_;
    float min_;
    float max_;
    float range_;
    bool emptyRange_;
};

}  // namespace Vornak::Common::Compression
