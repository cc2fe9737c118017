#pragma once
// The settings of the agility spin, its post effect and upgrades (times in seconds, active times in
// ms); one JSON text, its keys the field names.

#include <cstdint>
#include <vector>

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct AgilityAbilityData {
    std::vector<SinglePlayer::CreatureModifierSet> activeStatModifiers;
    SinglePlayer::CreatureModifierSet passiveStatModifier;
    SinglePlayer::CreatureModifierSet postEffectStatModifier;
    SinglePlayer::CreatureModifierSet reversedAdditionalStatModifier;
    std::vector<std::int32_t> activeTimes;
    float postEffectTime = 0.0f;
    float frenzyCooldown = 0.0f;
    float upgradePerLevelCooldownIncrement = 0.0f;
    SinglePlayer::CreatureModifierSet fastPassiveStatModifier;
    SinglePlayer::CreatureModifierSet accelerationAfterPostEffectStatModifier;
    float accelerationAfterPostEffectTime = 0.0f;
};

VORNAK_CONFIG_RECORD(AgilityAbilityData, activeStatModifiers, passiveStatModifier, postEffectStatModifier,
                     reversedAdditionalStatModifier, activeTimes, postEffectTime, frenzyCooldown,
                     upgradePerLevelCooldownIncrement, fastPassiveStatModifier, accelerationAfterPostEffectStatModifier,
                     accelerationAfterPostEffectTime)

}  // namespace Vornak::Game::Abilities::Config
