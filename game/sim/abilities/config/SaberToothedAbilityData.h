#pragma once
// The settings of the saber teeth; one JSON text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct SaberToothedAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
};

VORNAK_CONFIG_RECORD(SaberToothedAbilityData, statModifier, upgradePerLevelStatModifier)

}  // namespace Vornak::Game::Abilities::Config
