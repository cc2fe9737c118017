/*
 * Fills, merges, copies, sizes and prints the delta records of creature state, and splits
 * animation changes into single bits. Every constructor goes through Initialize, which clears the
 * flags and attaches the compression settings, so flags have to be set after it. DecompressData
 * completes a record from an earlier one and AdjustBaseData carries its flagged values into a
 * base; both read the flags of the record they are called on, not those of the other.
 */
#include "protocol/records/NetworkTransformData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace Vornak::Common::Input {

using namespace Compression;

NetworkTransformData::NetworkTransformData() {
    Initialize({}, 0.0f, 0.0f, 0, 0.0f, AnimationState{}, Config::SkinID{}, false);
}

NetworkTransformData::NetworkTransformData(engine::Vector2 startPosition, float startRotation, float startSpeed,
                                           int32_t startMass, float startOpacity, AnimationState animState,
                                           Config::SkinID skin, bool hasCrown) {
    Initialize(startPosition, startRotation, startSpeed, startMass, startOpacity, animState, skin, hasCrown);
}

void NetworkTransformData::Initialize(engine::Vector2 startPosition, float startRotation, float startSpeed,
                                      int32_t startMass, float startOpacity, AnimationState startAnimState,
                                      Config::SkinID startSkin, bool startHasCrown) {
    // Nothing counts as changed in a freshly filled record, even where a value differs from what
    // the record held before.
    changes = ChangeFlags{};
    position = CompressionSettings::Vector(CompressedVector2Settings::position, startPosition);
    rotation = CompressionSettings::Float(CompressedFloatSettings::rotation, startRotation);
    speed = CompressionSettings::Float(CompressedFloatSettings::speed, startSpeed);
    mass = startMass;
    opacity = CompressionSettings::Float(CompressedFloatSettings::normalizedValue, startOpacity);
    animState = startAnimState;
    skin = startSkin;
    hasCrown = startHasCrown;
    // Not a parameter, so another danger type has to be assigned after Initialize, and calling it
    // again puts normal back.
    dangerType = DangerType::normal;
}

NetworkTransformData NetworkTransformData::ReaderDefaults() {
    return {{0.0f, 0.0f}, 0.0f, 0.0f, 0, 1.0f, AnimationState{}, Config::SkinID::doggy, false};
}

// With changes 5 (position 1 + speed 4) only position and speed reach baseData; its other values
// stay as they were.
void NetworkTransformData::AdjustBaseData(NetworkTransformData& baseData) const {
    if (IsPositionChanged()) baseData.position.SetValue(position.Value());
    if (IsRotationChanged()) baseData.rotation.SetValue(rotation.Value());
    if (IsSpeedChanged()) baseData.speed.SetValue(speed.Value());
    if (IsMassChanged()) baseData.mass = mass;
    if (IsOpacityChanged()) baseData.opacity.SetValue(opacity.Value());
    if (IsAnimStateChanged()) baseData.animState = animState;
    if (IsSkinChanged()) baseData.skin = skin;
    if (IsHasCrownChanged()) baseData.hasCrown = hasCrown;
}

// The complement of AdjustBaseData: with changes 5 everything but position and speed is taken from
// prevData. The flags of prevData are not looked at, so its values must already be complete.
void NetworkTransformData::DecompressData(const NetworkTransformData& prevData) {
    if (!IsPositionChanged()) position.SetValue(prevData.position.Value());
    if (!IsRotationChanged()) rotation.SetValue(prevData.rotation.Value());
    if (!IsSpeedChanged()) speed.SetValue(prevData.speed.Value());
    if (!IsMassChanged()) mass = prevData.mass;
    if (!IsOpacityChanged()) opacity.SetValue(prevData.opacity.Value());
    if (!IsAnimStateChanged()) animState = prevData.animState;
    if (!IsSkinChanged()) skin = prevData.skin;
    if (!IsHasCrownChanged()) hasCrown = prevData.hasCrown;
}

NetworkTransformData NetworkTransformData::DeepCopy() const {
    NetworkTransformData copy(position.Value(), rotation.Value(), speed.Value(), mass, opacity.Value(), animState, skin,
                              hasCrown);
    // The constructor has just cleared the flags through Initialize, so they are copied
    // afterwards; without this the copy would report no changes.
    copy.changes = changes;
    return copy;
}

void NetworkTransformData::CheckAnimStateChanges(AnimationState currAnimState, AnimationState prevAnimState,
                                                 std::vector<AnimationState>& animSets,
                                                 std::vector<AnimationState>& animUnsets) {
    // The results replace whatever the vectors held, so a caller can reuse them between calls.
    animSets.clear();
    animUnsets.clear();
    const auto current = static_cast<uint32_t>(currAnimState);
    // XOR keeps just the bits that differ. From 3 (lunge, sprint) to 6 (sprint, roar) it gives 5:
    // bit 0 is missing from current, so lunge goes to animUnsets; bit 2 is present, so roar goes
    // to animSets; sprint is in both and is skipped.
    const auto differing = current ^ static_cast<uint32_t>(prevAnimState);
    // Walks all 32 bits, so a bit without a named member is reported too if it differs. The mask
    // is unsigned to keep the shift to bit 31 well defined.
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t mask = 1u << bit;
        if ((differing & mask) == 0) continue;
        const auto state = static_cast<AnimationState>(static_cast<int32_t>(mask));
        ((current & mask) != 0 ? animSets : animUnsets).push_back(state);
    }
}

// Depends on the current flags, so set them before using the result to size a buffer.
int32_t NetworkTransformData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::NetworkTransformDataLayout);
}

std::string NetworkTransformData::ToString() const {
    using Extensions::ObjectExtensions;
    // The flag sets changes and animState print as binary digits, as a combination has no single
    // member name: changes 5 reads "101".
    return "{ changes: " + ObjectExtensions::BinaryDigits(changes) +
           ", position: " + ObjectExtensions::OwnText(position) + ", rotation: " + ObjectExtensions::OwnText(rotation) +
           ", speed: " + ObjectExtensions::OwnText(speed) + ", mass: " + ObjectExtensions::OwnText(mass) +
           ", opacity: " + ObjectExtensions::OwnText(opacity) +
           ", animState: " + ObjectExtensions::BinaryDigits(animState) + ", skin: " + ObjectExtensions::OwnText(skin) +
           ", hasCrown: " + ObjectExtensions::OwnText(hasCrown) +
           ", dangerType: " + ObjectExtensions::OwnText(dangerType) + " }";
}

}  // namespace Vornak::Common::Input
