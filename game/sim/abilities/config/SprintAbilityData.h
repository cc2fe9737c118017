#pragma once
// The settings of the sprint and its fast upgrade (sets of the boost's end and start); one JSON
// text, its keys the field names.

#include <vector>

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct SprintAbilityData {
    std::vector<SinglePlayer::CreatureModifierSet> statModifiers;
    float frenzyCooldown = 0.0f;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
    std::vector<SinglePlayer::CreatureModifierSet> fastStatModifiers;
    float footprintMinDistance = 0.0f;
    float footprintDistanceSpeedMultiplier = 0.0f;
};

VORNAK_CONFIG_RECORD(SprintAbilityData, statModifiers, frenzyCooldown, upgradePerLevelStatModifier, fastStatModifiers,
                     footprintMinDistance, footprintDistanceSpeedMultiplier)

}  // namespace Vornak::Game::Abilities::Config
