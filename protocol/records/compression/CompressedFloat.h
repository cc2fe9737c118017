#pragma once
// A float with the quantisation setting it travels with. The setting never
// travels: writer and reader construct the field with the same one.

#include <cstdint>
#include <span>

#include "protocol/records/compression/CompressionHelper.h"

namespace Vornak::Common::Compression {

class CompressedFloat {
public:
    struct FloatCompressionData {
        float rangeFrom = 0.0f;
        float rangeTo = 0.0f;
        int32_t valueBits = 0;

        friend bool operator==(const FloatCompressionData&, const FloatCompressionData&) = default;
    };

    CompressedFloat() = default;
    CompressedFloat(float value, const FloatCompressionData& settings) : value_(value), settings_(settings) {}

    float Value() const { return value_; }
    void SetValue(float value) { value_ = value; }
    const FloatCompressionData& Settings() const { return settings_; }
    void SetSettings(const FloatCompressionData& settings) { settings_ = settings; }

    // From byte offsetBytes; advances it by GetCompressedSize(). Padding bits
    // of the last byte keep what the array held.
    void Compress(std::span<uint8_t> target, int32_t& offsetBytes) const;
    void Decompress(std::span<const uint8_t> source, int32_t& offsetBytes);
    int32_t GetCompressedSize() const { return CompressionHelper::GetSizeInBytesToFit(settings_.valueBits); }

    friend bool operator==(const CompressedFloat&, const CompressedFloat&) = default;

private:
    float value_ = 0.0f;
    FloatCompressionData settings_;
};

}  // namespace Vornak::Common::Compression
