#include "protocol/records/compression/CompressedStruct.h"

#include <cmath>

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"

namespace Vornak::Common::Compression {

using namespace Input;

namespace {

// The packed times are seconds from 0 to 500 as a fraction of 65,535.
constexpr float kMaxPackedTime = 500.0f;

template <class E>
uint8_t Byte(E value) {
    return static_cast<uint8_t>(value);
}

// Byte 0 is a scale, the bytes after it are the enumerations in order.
template <class Packed, class... Enums>
void UnpackScaled(Packed data, float& normalizedScale, Enums&... fields) {
    normalizedScale =
        CompressedStruct::ByteToNormalizedFloat(CompressedStruct::ExtractByte(data, 0));
    int32_t index = 1;
    ((fields = static_cast<Enums>(CompressedStruct::ExtractByte(data, index++))), ...);
}

float PackedTime(int32_t data) {
    return CompressedStruct::DenormalizeFloat(
        0.0f, kMaxPackedTime,
        CompressedStruct::ShortToNormalizedFloat(CompressedStruct::ExtractShort(data, 1)));
}

}  // namespace

int32_t CompressedStruct::CompressSpitProjectileData(SpitType spitType, bool isPuddle,
                                                     float normalizedScale) {
    int32_t data = 0;
    InjectByte(data, 0, Byte(spitType));
    InjectByte(data, 1, NormalizedFloatToByte(normalizedScale));
    InjectByte(data, 2, BoolToByte(isPuddle));
    return data;
}

void CompressedStruct::DecompressSpitProjectileData(int32_t data, SpitType& spitType,
                                                    bool& isPuddle, float& normalizedScale) {
    spitType = static_cast<SpitType>(ExtractByte(data, 0));
    normalizedScale = ByteToNormalizedFloat(ExtractByte(data, 1));
    isPuddle = ByteToBool(ExtractByte(data, 2));
}

int16_t CompressedStruct::CompressFootprintProjectileData(FootprintType footprintType,
                                                          float normalizedScale) {
    int16_t data = 0;
    InjectByte(data, 0, NormalizedFloatToByte(normalizedScale));
    InjectByte(data, 1, Byte(footprintType));
    return data;
}

void CompressedStruct::DecompressFootprintProjectileData(int16_t data, FootprintType& footprintType,
                                                         float& normalizedScale) {
    UnpackScaled(data, normalizedScale, footprintType);
}

int16_t CompressedStruct::CompressAbilityPickData(AbilityID abilityID,
                                                  AbilityUpgradeID abilityUpgradeID) {
    int16_t data = 0;
    InjectByte(data, 0, Byte(abilityID));
    InjectByte(data, 1, Byte(abilityUpgradeID));
    return data;
}

void CompressedStruct::DecompressStoneData(int32_t data, StoneType& stoneType,
                                           StoneColor& stoneColor, float& normalizedScale) {
    UnpackScaled(data, normalizedScale, stoneType, stoneColor);
}

void CompressedStruct::DecompressBushData(int16_t data, BushColor& bushColor,
                                          float& normalizedScale) {
    UnpackScaled(data, normalizedScale, bushColor);
}

void CompressedStruct::DecompressFlowerData(int16_t data, FlowerColor& flowerColor,
                                            float& normalizedScale) {
    UnpackScaled(data, normalizedScale, flowerColor);
}

void CompressedStruct::DecompressTreeData(int32_t data, TreeType& treeType, TreeColor& treeColor,
                                          float& normalizedScale) {
    UnpackScaled(data, normalizedScale, treeType, treeColor);
}

void CompressedStruct::DecompressAbilityValueChangedData(int16_t data, AbilityID& abilityID,
                                                         float& normalizedValue) {
    abilityID = static_cast<AbilityID>(ExtractByte(data, 0));
    normalizedValue = ByteToNormalizedFloat(ExtractByte(data, 1));
}

void CompressedStruct::DecompressAbilityChosenData(int32_t data, AbilityID& abilityID,
                                                   AbilityUpgradeID& abilityUpgradeID,
                                                   int32_t& fullChargesAmount) {
    abilityID = static_cast<AbilityID>(ExtractByte(data, 0));
    abilityUpgradeID = static_cast<AbilityUpgradeID>(ExtractByte(data, 1));
    fullChargesAmount = ExtractByte(data, 2);
}

void CompressedStruct::DecompressAbilityActiveTimeChangedData(int32_t data, AbilityID& abilityID,
                                                              float& activeTime,
                                                              int32_t& chargesLeft) {
    abilityID = static_cast<AbilityID>(ExtractByte(data, 0));
    activeTime = PackedTime(data);
    chargesLeft = ExtractByte(data, 3);
}

void CompressedStruct::DecompressAbilityCooldownTimeChangedData(int32_t data, AbilityID& abilityID,
                                                                float& cooldownTime,
                                                                bool& isInnerCooldown) {
    abilityID = static_cast<AbilityID>(ExtractByte(data, 0));
    cooldownTime = PackedTime(data);
    isInnerCooldown = ByteToBool(ExtractByte(data, 3));
}

void CompressedStruct::InjectByte(int32_t& target, int32_t index, uint8_t value) {
    if (index < 0 || index > 3) throw base::ArgumentException();
    const int shift = 8 * index;
    const uint32_t bits = (static_cast<uint32_t>(target) & ~(0xFFu << shift)) |
                          (static_cast<uint32_t>(value) << shift);
    target = static_cast<int32_t>(bits);
}

void CompressedStruct::InjectByte(int16_t& target, int32_t index, uint8_t value) {
    if (index < 0 || index > 1) throw base::ArgumentException();
    const int shift = 8 * index;
    const uint32_t bits = (static_cast<uint16_t>(target) & ~(0xFFu << shift)) |
                          (static_cast<uint32_t>(value) << shift);
    target = static_cast<int16_t>(static_cast<uint16_t>(bits));
}

uint8_t CompressedStruct::ExtractByte(int32_t value, int32_t index) {
    if (index < 0 || index > 3) throw base::ArgumentException();
    return static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * index));
}

uint8_t CompressedStruct::ExtractByte(int16_t value, int32_t index) {
    if (index < 0 || index > 1) throw base::ArgumentException();
    return static_cast<uint8_t>(static_cast<uint16_t>(value) >> (8 * index));
}

uint16_t CompressedStruct::ExtractShort(int32_t value, int32_t index) {
    if (index < 0 || index > 2) throw base::ArgumentException();
    return static_cast<uint16_t>(static_cast<uint32_t>(value) >> (8 * index));
}

uint8_t CompressedStruct::NormalizedFloatToByte(float value) {
    const float scaled = engine::Mathf::Clamp01(value) * 255.0f;
    return std::isnan(scaled) ? 0 : static_cast<uint8_t>(scaled);
}

float CompressedStruct::ByteToNormalizedFloat(uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

float CompressedStruct::ShortToNormalizedFloat(uint16_t value) {
    return static_cast<float>(value) / 65535.0f;
}

float CompressedStruct::DenormalizeFloat(float minValue, float maxValue, float normalizedValue) {
    return (maxValue - minValue) * engine::Mathf::Clamp01(normalizedValue) + minValue;
}

}  // namespace Vornak::Common::Compression
