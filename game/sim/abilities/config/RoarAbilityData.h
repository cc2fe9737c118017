#pragma once
// The settings of the roar; one JSON text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct RoarAbilityData {
    SinglePlayer::CreatureModifierSet victimsFearModifier;
    float victimsFearTime = 0.0f;
    float radius = 0.0f;
    float upgradePerLevelCooldownIncrement = 0.0f;
};

VORNAK_CONFIG_RECORD(RoarAbilityData, victimsFearModifier, victimsFearTime, radius, upgradePerLevelCooldownIncrement)

}  // namespace Vornak::Game::Abilities::Config
