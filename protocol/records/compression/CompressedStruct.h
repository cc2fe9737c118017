#pragma once
// Small event payloads packed into one int16 or int32, one field per byte
// from the low byte up. Bytes are taken back as unsigned.

#include <cstdint>

#include "protocol/ids/AbilityID.h"
#include "protocol/ids/AbilityUpgradeID.h"
#include "protocol/records/PayloadTypes.h"

namespace Vornak::Common::Compression {

class CompressedStruct {
public:
    using AbilityID = Input::AbilityID;
    using AbilityUpgradeID = Input::AbilityUpgradeID;

    CompressedStruct() = delete;

    // byte 0 type, byte 1 scale, byte 2 isPuddle.
    static int32_t CompressSpitProjectileData(Input::SpitType spitType, bool isPuddle, float normalizedScale);
    static void DecompressSpitProjectileData(int32_t data, Input::SpitType& spitType, bool& isPuddle,
                                             float& normalizedScale);
    // byte 0 scale, byte 1 type.
    static int16_t CompressFootprintProjectileData(Input::FootprintType footprintType, float normalizedScale);
    static void DecompressFootprintProjectileData(int16_t data, Input::FootprintType& footprintType,
                                                  float& normalizedScale);
    // byte 0 ability, byte 1 upgrade.
    static int16_t CompressAbilityPickData(AbilityID abilityID, AbilityUpgradeID abilityUpgradeID);

    // byte 0 scale, byte 1 type, byte 2 colour.
    static void DecompressStoneData(int32_t data, Input::StoneType& stoneType, Input::StoneColor& stoneColor,
                                    float& normalizedScale);
    // byte 0 scale, byte 1 colour.
    static void DecompressBushData(int16_t data, Input::BushColor& bushColor, float& normalizedScale);
    static void DecompressFlowerData(int16_t data, Input::FlowerColor& flowerColor, float& normalizedScale);
    // byte 0 scale, byte 1 type, byte 2 colour.
    static void DecompressTreeData(int32_t data, Input::TreeType& treeType, Input::TreeColor& treeColor,
                                   float& normalizedScale);

    // byte 0 ability, byte 1 value.
    static void DecompressAbilityValueChangedData(int16_t data, AbilityID& abilityID, float& normalizedValue);
    // byte 0 ability, byte 1 upgrade, byte 2 full charges.
    static void DecompressAbilityChosenData(int32_t data, AbilityID& abilityID, AbilityUpgradeID& abilityUpgradeID,
                                            int32_t& fullChargesAmount);
    // byte 0 ability, bytes 1-2 time in seconds (0 to 500), byte 3 charges left.
    static void DecompressAbilityActiveTimeChangedData(int32_t data, AbilityID& abilityID, float& activeTime,
                                                       int32_t& chargesLeft);
    // byte 0 ability, bytes 1-2 time in seconds (0 to 500), byte 3 inner flag.
    static void DecompressAbilityCooldownTimeChangedData(int32_t data, AbilityID& abilityID, float& cooldownTime,
                                                         bool& isInnerCooldown);

    // Index 0 to 3 (int32) or 0 to 1 (int16); others throw an argument error.
    static void InjectByte(int32_t& target, int32_t index, uint8_t value);
    static void InjectByte(int16_t& target, int32_t index, uint8_t value);
    static uint8_t ExtractByte(int32_t value, int32_t index);
    static uint8_t ExtractByte(int16_t value, int32_t index);
    // The 16 bits starting at byte index 0 to 2.
    static uint16_t ExtractShort(int32_t value, int32_t index);

    // truncate(clamp01(x) x 255); NaN gives 0.
    static uint8_t NormalizedFloatToByte(float value);
    static float ByteToNormalizedFloat(uint8_t value);
    static uint8_t BoolToByte(bool value) { return value ? 1 : 0; }
    static bool ByteToBool(uint8_t value) { return value != 0; }
    static float ShortToNormalizedFloat(uint16_t value);
    // (max - min) x clamp01(normalized) + min.
    static float DenormalizeFloat(float minValue, float maxValue, float normalizedValue);
};

}  // namespace Vornak::Common::Compression
