#pragma once
// The settings of the pacification; one JSON text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct PacifyAbilityData {
    SinglePlayer::CreatureModifierSet victimsEffectModifier;
    float victimsEffectTime = 0.0f;
    float radius = 0.0f;
    float upgradePerLevelVictimsEffectTimeIncrement = 0.0f;
};

VORNAK_CONFIG_RECORD(PacifyAbilityData, victimsEffectModifier, victimsEffectTime, radius,
                     upgradePerLevelVictimsEffectTimeIncrement)

}  // namespace Vornak::Game::Abilities::Config
