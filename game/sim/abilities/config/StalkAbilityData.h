#pragma once
// The settings of the stalk and its fast and ghost upgrades; one JSON text, its keys the field
// names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct StalkAbilityData {
    SinglePlayer::CreatureModifierSet prepareStatModifier;
    SinglePlayer::CreatureModifierSet passiveStatModifier;
    SinglePlayer::CreatureModifierSet statModifier;
    float upgradePerLevelCooldownIncrement = 0.0f;
    SinglePlayer::CreatureModifierSet fastStatModifier;
    SinglePlayer::CreatureModifierSet ghostStatModifier;
};

VORNAK_CONFIG_RECORD(StalkAbilityData, prepareStatModifier, passiveStatModifier, statModifier,
                     upgradePerLevelCooldownIncrement, fastStatModifier, ghostStatModifier)

}  // namespace Vornak::Game::Abilities::Config
