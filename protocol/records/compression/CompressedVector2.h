#pragma once
// A 2D vector with the quantisation setting it travels with. Plain settings
// pack x then y bit-contiguously; unit settings send a direction as the
// larger component's axis and sign plus the smaller component.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/math/Vector2.h"
#include "protocol/records/compression/CompressionHelper.h"

namespace Vornak::Common::Compression {

class CompressedVector2 {
public:
    struct Vector2CompressionData {
        bool isUnit = false;
        float xRangeFrom = 0.0f;
        float xRangeTo = 0.0f;
        float yRangeFrom = 0.0f;
        float yRangeTo = 0.0f;
        int32_t xValueBits = 0;
        int32_t yValueBits = 0;

        friend bool operator==(const Vector2CompressionData&, const Vector2CompressionData&) = default;
    };

    // The component of larger magnitude in a unit code.
    enum class Vector2Component : uint8_t { x = 0, y = 1 };
    // The sign of that component.
    enum class Vector2Sign : uint8_t { plus = 0, minus = 1 };

    CompressedVector2() = default;
    CompressedVector2(engine::Vector2 value, const Vector2CompressionData& settings)
        : value_(value), settings_(settings) {}

    engine::Vector2 Value() const { return value_; }
    void SetValue(engine::Vector2 value) { value_ = value; }
    const Vector2CompressionData& Settings() const { return settings_; }
    void SetSettings(const Vector2CompressionData& settings) { settings_ = settings; }

    // From byte offsetBytes; both advance it by GetCompressedSize(), the size
    // the setting gives, whatever the bits used.
    void Compress(std::span<uint8_t> target, int32_t& offsetBytes) const;
    void Decompress(std::span<const uint8_t> source, int32_t& offsetBytes);
    int32_t GetCompressedSize() const {
        // A unit code carries the axis and sign bits and whichever component is smaller.
        const int32_t bits = settings_.isUnit ? 2 + std::max(settings_.xValueBits, settings_.yValueBits)
                                              : settings_.xValueBits + settings_.yValueBits;
        return CompressionHelper::GetSizeInBytesToFit(bits);
    }

    // How a unit vector is coded: the axis of its larger component (a tie
    // goes to y) and that component's sign (NaN counts as minus); the code
    // then carries the smaller component.
    struct UnitSplit {
        bool xLarger;
        bool minus;
    };
    static UnitSplit SplitUnit(engine::Vector2 v) {
        const bool xLarger = std::fabs(v.x) > std::fabs(v.y);
        return {xLarger, !((xLarger ? v.x : v.y) >= 0.0f)};
    }

    friend bool operator==(const CompressedVector2& a, const CompressedVector2& b) {
        return a.value_.x == b.value_.x && a.value_.y == b.value_.y && a.settings_ == b.settings_;
    }

private:
    engine::Vector2 value_;
    Vector2CompressionData settings_;
};

}  // namespace Vornak::Common::Compression
