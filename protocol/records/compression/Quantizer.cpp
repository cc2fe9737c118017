/*
 * Builds a quantizer for a single value and throws for refused bit counts, both kept out of the
 * inlined path.
 */
#include "protocol/records/compression/Quantizer.h"

#include "base/Exceptions.h"

namespace Vornak::Common::Compression {

// The temporary's constructor checks the bit count, so a bad one throws before the value is looked
// at.
uint32_t Quantizer::QuantizeOnce(int32_t bits, float value, float min, float max) {
    return Quantizer(bits, min, max).Quantize(value);
}

void Quantizer::ThrowBitsOutOfRange() { throw base::ArgumentOutOfRangeException("bits"); }

}  // namespace Vornak::Common::Compression
