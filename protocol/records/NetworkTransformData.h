#pragma once
// The state of a creature, delta coded: a changes byte names the fields that
// follow; the receiver completes the others from the base record it keeps
// per creature. The danger class travels in every record and is never merged.

#include <cstdint>
#include <string>
#include <vector>

#include "base/EnumFlags.h"
#include "base/FieldTable.h"
#include "engine/math/Vector2.h"
#include "protocol/config/SkinID.h"
#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"

namespace Vornak::Common::Input {

struct NetworkTransformData {
    enum class ChangeFlags : uint8_t {
        position = 1,
        rotation = 2,
        speed = 4,
        mass = 8,
        opacity = 16,
        animState = 32,
        skin = 64,
        hasCrown = 128,
    };

    enum class DangerType : uint8_t { normal = 0, dangerous = 1, safe = 2 };

    // Bits 21 and 31 have no member; 0 is no state.
    enum class AnimationState : int32_t {
        lunge = 1 << 0,
        sprint = 1 << 1,
        roar = 1 << 2,
        stalk = 1 << 3,
        fly = 1 << 4,
        bitten = 1 << 5,
        egged = 1 << 6,
        bite = 1 << 7,
        feared = 1 << 8,
        bittenSoft = 1 << 9,
        slowDown = 1 << 10,
        tramp = 1 << 11,
        charge = 1 << 12,
        burrow = 1 << 13,
        agility = 1 << 14,
        spit = 1 << 15,
        poisoned = 1 << 16,
        poisonHit = 1 << 17,
        poison = 1 << 18,
        bumpVornak = 1 << 19,
        bumpObject = 1 << 20,
        leap = 1 << 22,
        herbivore = 1 << 23,
        pacification = 1 << 24,
        pacificated = 1 << 25,
        biteShield = 1 << 26,
        generalMassiveDamage = 1 << 27,
        stun = 1 << 28,
        stunned = 1 << 29,
        stompEffect = 1 << 30,
    };

    ChangeFlags changes{};
    Compression::CompressedVector2 position;
    Compression::CompressedFloat rotation;
    Compression::CompressedFloat speed;
    int32_t mass = 0;
    Compression::CompressedFloat opacity;
    AnimationState animState{};
    Config::SkinID skin{};
    bool hasCrown = false;
    DangerType dangerType = DangerType::normal;

    // Every value zero, with the fields' settings attached.
    NetworkTransformData();
    NetworkTransformData(engine::Vector2 startPosition, float startRotation, float startSpeed, int32_t startMass,
                         float startOpacity, AnimationState animState, Config::SkinID skin, bool hasCrown);

    // Changes 0, the values with their settings, dangerType normal.
    void Initialize(engine::Vector2 startPosition, float startRotation, float startSpeed, int32_t startMass,
                    float startOpacity, AnimationState animState, Config::SkinID skin, bool hasCrown);

    // What a reader starts from: position (0, 0), opacity 1, skin doggy, the rest zero.
    static NetworkTransformData ReaderDefaults();

    // Inline: the writer, the reader and the size ask them for every record.
    bool IsPositionChanged() const { return Has(ChangeFlags::position); }
    bool IsRotationChanged() const { return Has(ChangeFlags::rotation); }
    bool IsSpeedChanged() const { return Has(ChangeFlags::speed); }
    bool IsMassChanged() const { return Has(ChangeFlags::mass); }
    bool IsOpacityChanged() const { return Has(ChangeFlags::opacity); }
    bool IsAnimStateChanged() const { return Has(ChangeFlags::animState); }
    bool IsSkinChanged() const { return Has(ChangeFlags::skin); }
    bool IsHasCrownChanged() const { return Has(ChangeFlags::hasCrown); }
    void ResetChangesFlags() { changes = ChangeFlags{}; }

    // Copies the flagged values into baseData; its changes, settings and
    // dangerType stay.
    void AdjustBaseData(NetworkTransformData& baseData) const;
    // Fills the unflagged values from prevData; flagged values and dangerType stay.
    void DecompressData(const NetworkTransformData& prevData);
    // The same values and changes, with dangerType normal.
    NetworkTransformData DeepCopy() const;

    // The single bits switched on (animSets) and off (animUnsets) from
    // prevAnimState to currAnimState, in ascending bit order.
    static void CheckAnimStateChanges(AnimationState currAnimState, AnimationState prevAnimState,
                                      std::vector<AnimationState>& animSets, std::vector<AnimationState>& animUnsets);

    // 1 + the flagged fields' sizes + 1: 2 to 22 bytes.
    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const NetworkTransformData&, const NetworkTransformData&) = default;

private:
    bool Has(ChangeFlags flag) const { return (static_cast<uint8_t>(changes) & static_cast<uint8_t>(flag)) != 0; }
};

VORNAK_FLAG_OPERATORS(NetworkTransformData::ChangeFlags)
VORNAK_FLAG_OPERATORS(NetworkTransformData::AnimationState)
VORNAK_ENUM_NAMES(NetworkTransformData::DangerType, normal, dangerous, safe)

}  // namespace Vornak::Common::Input
