#pragma once
// The player's input: steering direction, pointer distance and the ability
// keys pressed since the previous record. Always sent whole, and only when
// it changed.

#include <array>
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"

namespace Vornak::Common::Input {

struct InputData {
    // The mask of ability key i at index i.
    static constexpr std::array<uint8_t, 8> buttonMasks{1, 2, 4, 8, 16, 32, 64, 128};

    Compression::CompressedVector2 direction;  // unit direction, 2 bytes
    Compression::CompressedFloat radius;       // 0 to 10, 1 byte
    uint8_t buttons = 0;

    InputData() : InputData({0.0f, 0.0f}, 0.0f) {}
    // Buttons 0.
    InputData(engine::Vector2 direction, float radius);

    bool IsChanged(const InputData& prevData) const;
    // Moved by at least 0.00001 (squared, in single precision); NaN counts as moved.
    bool IsDirectionChanged(const InputData& prevData) const;
    bool IsRadiusChanged(const InputData& prevData) const;
    bool IsButtonsChanged(const InputData& prevData) const;
    // Copies into baseData whatever changed against it.
    void AdjustBaseData(InputData& baseData) const;

    // Always 4.
    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const InputData&, const InputData&) = default;
};

}  // namespace Vornak::Common::Input
