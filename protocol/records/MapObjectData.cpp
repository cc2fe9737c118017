/*
 * Fills, merges, sizes and prints delta-coded map markers, and converts between world and map
 * coordinates. The flags in changes steer both merges, in opposite directions: DecompressData
 * takes what they leave out from an earlier record, AdjustBaseData hands what they name to a base
 * record. Neither merge alters the flags. The coordinate helpers use no record state.
 */
#include "protocol/records/MapObjectData.h"

#include "engine/math/Mathf.h"
#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace Vornak::Common::Input {

using namespace Compression;
using engine::Mathf;
using engine::Vector2;

MapObjectData::MapObjectData(Vector2 startPosition, bool startIsImmediately, bool startIsMine) {
    Initialize(startPosition, startIsImmediately, startIsMine);
}

void MapObjectData::Initialize(Vector2 startPosition, bool startIsImmediately, bool startIsMine) {
    changes = ChangeFlags{};
    // Attaches the setting together with the value; the merges below go through SetValue and pass
    // on the value alone.
    position = CompressionSettings::Vector(CompressedVector2Settings::normalizedVector, startPosition);
    isImmediately = startIsImmediately;
    isMine = startIsMine;
}

bool MapObjectData::IsPositionChanged() const { return HasFlag(changes, ChangeFlags::position); }

bool MapObjectData::IsImmediatelyChanged() const { return HasFlag(changes, ChangeFlags::isImmediately); }

void MapObjectData::AdjustBaseData(MapObjectData& baseData) const {
    if (IsPositionChanged()) baseData.position.SetValue(position.Value());
    if (IsImmediatelyChanged()) baseData.isImmediately = isImmediately;
    baseData.isMine = isMine;
}

void MapObjectData::DecompressData(const MapObjectData& prevData) {
    if (!IsPositionChanged()) position.SetValue(prevData.position.Value());
    if (!IsImmediatelyChanged()) isImmediately = prevData.isImmediately;
}

Vector2 MapObjectData::WorldToMap(Vector2 world, Vector2 worldSize, Vector2 offset) {
    // With world 5, offset 0 and worldSize 20 on an axis this gives (5 + 10) / 20 = 0.75.
    // worldSize must not be 0 on either axis.
    const Vector2 map = (world - offset + worldSize / 2.0f) / worldSize;
    // World 15 in the same setup gives 1.25 and is held at 1, so a point outside the world lands
    // on the map's edge and MapToWorld cannot restore it.
    return {Mathf::Clamp01(map.x), Mathf::Clamp01(map.y)};
}

Vector2 MapObjectData::MapToWorld(Vector2 map, Vector2 worldSize, Vector2 offset) {
    const Vector2 half = worldSize / 2.0f;
    // Map 0.75 with worldSize 20 and offset 0 lerps from -10 to 10 and returns 5.
    return offset + Vector2(Mathf::Lerp(-half.x, half.x, map.x), Mathf::Lerp(-half.y, half.y, map.y));
}

int32_t MapObjectData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::MapObjectDataLayout);
}

std::string MapObjectData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ changes: " + ObjectExtensions::BinaryDigits(changes) +
           ", position: " + ObjectExtensions::OwnText(position) +
           ", isImmediately: " + ObjectExtensions::OwnText(isImmediately) +
           ", isMine: " + ObjectExtensions::OwnText(isMine) + " }";
}

}  // namespace Vornak::Common::Input
