#pragma once
// One minimap marker in map coordinates (0 to 1 per axis), delta coded per
// array position. isMine travels in every marker and is always applied.

#include <cstdint>
#include <string>

#include "base/EnumFlags.h"
#include "engine/math/Vector2.h"
#include "protocol/records/compression/CompressedVector2.h"

namespace Vornak::Common::Input {

struct MapObjectData {
    enum class ChangeFlags : uint8_t { position = 1, isImmediately = 2 };

    ChangeFlags changes{};
    Compression::CompressedVector2 position;  // setting normalizedVector
    // The marker jumps to the new position instead of moving there.
    bool isImmediately = false;
    bool isMine = false;

    MapObjectData() : MapObjectData({0.0f, 0.0f}, false, false) {}
    MapObjectData(engine::Vector2 startPosition, bool isImmediately, bool isMine);

    // Changes 0, the values, the normalizedVector setting.
    void Initialize(engine::Vector2 startPosition, bool isImmediately, bool isMine);

    bool IsPositionChanged() const;
    bool IsImmediatelyChanged() const;
    void ResetChangesFlags() { changes = ChangeFlags{}; }

    // Copies the flagged values, and always isMine, into baseData.
    void AdjustBaseData(MapObjectData& baseData) const;
    // Fills the unflagged values from prevData; isMine stays.
    void DecompressData(const MapObjectData& prevData);

    // Per axis clamp01((world - offset + worldSize / 2) / worldSize).
    static engine::Vector2 WorldToMap(engine::Vector2 world, engine::Vector2 worldSize, engine::Vector2 offset);
    // Per axis offset + lerp(-worldSize / 2, worldSize / 2, clamp01(map)).
    static engine::Vector2 MapToWorld(engine::Vector2 map, engine::Vector2 worldSize, engine::Vector2 offset);

    // 2 to 5.
    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const MapObjectData&, const MapObjectData&) = default;
};

VORNAK_FLAG_OPERATORS(MapObjectData::ChangeFlags)

}  // namespace Vornak::Common::Input
