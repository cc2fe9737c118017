/*
 * Checks how map markers are merged with a stored base and how world positions map to the 0 to 1
 * range. DecompressData fills unflagged fields from the base; AdjustBaseData then carries the
 * flagged ones back.
 */
#include <gtest/gtest.h>

#include "protocol/records/MapObjectData.h"

namespace {

using engine::Vector2;
using Vornak::Common::Input::MapObjectData;
using Change = MapObjectData::ChangeFlags;

TEST(MapObjectDataTest, MarkersMergePerPositionAndAlwaysTakeIsMine) {
    MapObjectData base({0.2f, 0.3f}, true, false);
    MapObjectData received({0.0f, 0.0f}, false, true);  // nothing flagged
    received.DecompressData(base);
    EXPECT_TRUE(received.position.Value().Equals({0.2f, 0.3f}));
    EXPECT_TRUE(received.isImmediately);
    EXPECT_TRUE(received.isMine);  // never merged
    received.AdjustBaseData(base);
    EXPECT_TRUE(base.isMine);

    MapObjectData moved({0.9f, 0.1f}, false, false);
    moved.changes = Change::position | Change::isImmediately;
    moved.DecompressData(base);
    EXPECT_TRUE(moved.position.Value().Equals({0.9f, 0.1f}));
    EXPECT_FALSE(moved.isImmediately);
    moved.AdjustBaseData(base);
    EXPECT_TRUE(base.position.Value().Equals({0.9f, 0.1f}));
    EXPECT_FALSE(base.isImmediately);
    EXPECT_FALSE(base.isMine);
    // Flags, two position bytes, isImmediately and isMine make 5; without flags only the first and
    // last remain.
    EXPECT_EQ(moved.GetSizeInBytes(), 5);
    moved.ResetChangesFlags();
    EXPECT_EQ(moved.GetSizeInBytes(), 2);
}

TEST(MapObjectDataTest, WorldAndMapCoordinates) {
    const Vector2 size{128.0f, 64.0f};
    const Vector2 offset{10.0f, -4.0f};
    EXPECT_TRUE(MapObjectData::WorldToMap(offset, size, offset).Equals({0.5f, 0.5f}));
    // Far outside the map, so both axes are clamped to its edges.
    EXPECT_TRUE(MapObjectData::WorldToMap({500.0f, -500.0f}, size, offset).Equals({1.0f, 0.0f}));
    // The offset is the map's centre: (42 - 10) / 128 + 0.5 = 0.75 and (12 + 4) / 64 + 0.5 = 0.75.
    EXPECT_TRUE(MapObjectData::WorldToMap({42.0f, 12.0f}, size, offset).Equals({0.75f, 0.75f}));
    EXPECT_TRUE(MapObjectData::MapToWorld({0.0f, 0.0f}, size, offset).Equals({-54.0f, -36.0f}));
    // The 2.0 is clamped to 1 first, giving 0.5 * 64 - 4 = 28.
    EXPECT_TRUE(MapObjectData::MapToWorld({0.75f, 2.0f}, size, offset).Equals({42.0f, 28.0f}));
}

}  // namespace
