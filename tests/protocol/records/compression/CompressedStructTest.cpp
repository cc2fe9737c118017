/*
 * Pins how small gameplay payloads are packed into one 16-bit or 32-bit integer. The Compress and
 * Decompress calls give enums and flags a byte of their own, squeeze a 0..1 scale into one byte
 * and give ability times two. The last test covers the helpers for single bytes and scaling, whose
 * rules on truncation, clamping and index range show in the payload values. Bytes are counted from
 * the low end, so byte 0 is the last pair of hex digits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/Exceptions.h"
#include "protocol/records/compression/CompressedStruct.h"

namespace {

using Vornak::Common::Compression::CompressedStruct;
using namespace Vornak::Common::Input;

TEST(CompressedStructTest, SpitPayloadPacksTypeScaleAndPuddle) {
    // From the low end: type 02, scale 7F, puddle 01 and an unused zero. The scale is 0.5 * 255 =
    // 127.5, cut to 127. Puddle comes before scale in the arguments but after it in the bytes.
    EXPECT_EQ(CompressedStruct::CompressSpitProjectileData(SpitType::acid, true, 0.5f), 0x00017F02);
    SpitType type{};
    bool puddle = false;
    float scale = 0;
    CompressedStruct::DecompressSpitProjectileData(0x7F05FF03, type, puddle, scale);
    EXPECT_EQ(type, SpitType::poison);
    EXPECT_TRUE(puddle);  // any non-zero byte; byte 3 is ignored
    EXPECT_EQ(scale, 1.0f);
}

// Footprint, bush and flower keep the scale in the low byte and the enum in the high one: 0x0633
// is colour 6 with 0x33 = 51, and 51 / 255 = 0.2.
TEST(CompressedStructTest, ShortPayloads) {
    const int16_t footprint = CompressedStruct::CompressFootprintProjectileData(FootprintType::poison, 1.0f);
    EXPECT_EQ(footprint, 0x02FF);
    FootprintType type{};
    float scale = 0;
    CompressedStruct::DecompressFootprintProjectileData(footprint, type, scale);
    EXPECT_EQ(type, FootprintType::poison);
    EXPECT_EQ(scale, 1.0f);

    EXPECT_EQ(CompressedStruct::CompressAbilityPickData(AbilityID::leap, AbilityUpgradeID::leapDamage), 0x2513);

    BushColor bush{};
    CompressedStruct::DecompressBushData(static_cast<int16_t>(0x0633), bush, scale);
    EXPECT_EQ(bush, BushColor::yellow);
    EXPECT_FLOAT_EQ(scale, 0.2f);
    FlowerColor flower{};
    CompressedStruct::DecompressFlowerData(static_cast<int16_t>(0xFF00), flower, scale);
    EXPECT_EQ(static_cast<uint8_t>(flower), 0xFF);  // unnamed values are taken as they are
    EXPECT_EQ(scale, 0.0f);

    AbilityID ability{};
    // The layout is the other way round here: the ability 0D is in the low byte and the value FF
    // in the high one. The cast makes the number negative, so the high byte must come out as 255
    // and not -1.
    CompressedStruct::DecompressAbilityValueChangedData(static_cast<int16_t>(0xFF0D), ability, scale);
    EXPECT_EQ(ability, AbilityID::spit);
    EXPECT_EQ(scale, 1.0f);
}

TEST(CompressedStructTest, LandscapePayloads) {
    StoneType stone{};
    StoneColor stoneColor{};
    float scale = 0;
    // The scale is the low byte, 0x80 = 128. It needs the cast because the literal is above the
    // largest int32_t.
    CompressedStruct::DecompressStoneData(static_cast<int32_t>(0xAB040280), stone, stoneColor, scale);
    EXPECT_EQ(stone, StoneType::stone2);
    EXPECT_EQ(stoneColor, StoneColor::red);
    EXPECT_FLOAT_EQ(scale, 128.0f / 255.0f);
    TreeType tree{};
    TreeColor treeColor{};
    CompressedStruct::DecompressTreeData(0x00050200, tree, treeColor, scale);
    EXPECT_EQ(tree, TreeType::large);
    EXPECT_EQ(treeColor, TreeColor::violet);
}

// Bytes 1 and 2 form a 16-bit fraction of 500 seconds: FFFF gives the full 500, and 8000 gives
// 32768 / 65535 * 500 = 250.0038. Byte 0 is the ability. Byte 3 is an unsigned charge count, so C8
// is 200 and not -56.
TEST(CompressedStructTest, AbilityTimesAreFractionsOf500Seconds) {
    AbilityID ability{};
    float time = 0;
    int32_t charges = 0;
    CompressedStruct::DecompressAbilityActiveTimeChangedData(static_cast<int32_t>(0xC8FFFF01), ability, time, charges);
    EXPECT_EQ(ability, AbilityID::lunge);
    EXPECT_EQ(time, 500.0f);
    EXPECT_EQ(charges, 200);
    CompressedStruct::DecompressAbilityActiveTimeChangedData(0x03800002, ability, time, charges);
    EXPECT_FLOAT_EQ(time, 250.0038f);
    EXPECT_EQ(charges, 3);

    bool inner = false;
    // Same layout, except that byte 3 is now a flag.
    CompressedStruct::DecompressAbilityCooldownTimeChangedData(0x0100000A, ability, time, inner);
    EXPECT_EQ(ability, AbilityID::burrow);
    EXPECT_EQ(time, 0.0f);
    EXPECT_TRUE(inner);

    AbilityUpgradeID upgrade{};
    // Here the charges sit in byte 2, because byte 1 holds the upgrade and there is no time.
    CompressedStruct::DecompressAbilityChosenData(static_cast<int32_t>(0xEEFF0202), ability, upgrade, charges);
    EXPECT_EQ(ability, AbilityID::sprint);
    EXPECT_EQ(upgrade, AbilityUpgradeID::lungeLong);
    EXPECT_EQ(charges, 255);
}

TEST(CompressedStructTest, BuildingBlocks) {
    EXPECT_EQ(CompressedStruct::NormalizedFloatToByte(1.0f), 255);
    // 0.999 * 255 is 254.7 and is cut, not rounded, so 255 needs a full 1.0. Input outside 0..1 is
    // clamped first.
    EXPECT_EQ(CompressedStruct::NormalizedFloatToByte(0.999f), 254);
    EXPECT_EQ(CompressedStruct::NormalizedFloatToByte(-0.5f), 0);
    EXPECT_EQ(CompressedStruct::NormalizedFloatToByte(7.0f), 255);
    // NaN needs its own rule, since converting it to an integer is undefined in C++.
    EXPECT_EQ(CompressedStruct::NormalizedFloatToByte(std::numeric_limits<float>::quiet_NaN()), 0);
    // 2 + 0.25 * (4 - 2) = 2.5. The fraction is clamped too, so 3.0 ends at the upper bound.
    EXPECT_FLOAT_EQ(CompressedStruct::DenormalizeFloat(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_EQ(CompressedStruct::DenormalizeFloat(2.0f, 4.0f, 3.0f), 4.0f);

    // Starting from all ones shows that InjectByte clears the old byte before setting the new one
    // and leaves the other three alone.
    int32_t wide = -1;
    CompressedStruct::InjectByte(wide, 3, 0x12);
    EXPECT_EQ(wide, 0x12FFFFFF);
    EXPECT_EQ(CompressedStruct::ExtractByte(wide, 3), 0x12);
    EXPECT_EQ(CompressedStruct::ExtractShort(wide, 2), 0x12FF);
    int16_t narrow = 0;
    CompressedStruct::InjectByte(narrow, 1, 0xFF);
    EXPECT_EQ(narrow, static_cast<int16_t>(0xFF00));
    EXPECT_EQ(CompressedStruct::ExtractByte(narrow, 1), 0xFF);

    // Valid indexes are 0..3 for a 32-bit value and 0..1 for a 16-bit one. ExtractShort needs two
    // bytes, so it stops at 2.
    EXPECT_THROW(CompressedStruct::InjectByte(wide, 4, 0), base::ArgumentException);
    EXPECT_THROW(CompressedStruct::InjectByte(narrow, 2, 0), base::ArgumentException);
    EXPECT_THROW(CompressedStruct::ExtractByte(wide, -1), base::ArgumentException);
    EXPECT_THROW(CompressedStruct::ExtractByte(narrow, 2), base::ArgumentException);
    EXPECT_THROW(CompressedStruct::ExtractShort(wide, 3), base::ArgumentException);
}

}  // namespace
