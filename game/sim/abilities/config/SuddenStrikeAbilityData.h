#pragma once
// The settings of the sudden strike; one JSON text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct SuddenStrikeAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
};

VORNAK_CONFIG_RECORD(SuddenStrikeAbilityData, statModifier, upgradePerLevelStatModifier)

}  // namespace Vornak::Game::Abilities::Config
