#pragma once
// The settings of the lunge: sets and active times for a small and a large creature (entries 0 and
// 1), the long and damage upgrades' values; one JSON text, its keys the field names.

#include <cstdint>
#include <vector>

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct LungeAbilityData {
    std::vector<SinglePlayer::CreatureModifierSet> statModifiers;
    std::vector<std::int32_t> activeTimes;
    float frenzyCooldown = 0.0f;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
    float longDelay = 0.0f;
    float longActiveTimeMultiplier = 0.0f;
    std::vector<SinglePlayer::CreatureModifierSet> longStatModifiers;
    double damageSelfPercentage = 0.0;
    double damageVictimPercentage = 0.0;
    double damageMaxVictimPercentage = 0.0;
    float damageAdditionalActiveTime = 0.0f;
};

VORNAK_CONFIG_RECORD(LungeAbilityData, statModifiers, activeTimes, frenzyCooldown, upgradePerLevelStatModifier,
                     longDelay, longActiveTimeMultiplier, longStatModifiers, damageSelfPercentage,
                     damageVictimPercentage, damageMaxVictimPercentage, damageAdditionalActiveTime)

}  // namespace Vornak::Game::Abilities::Config
