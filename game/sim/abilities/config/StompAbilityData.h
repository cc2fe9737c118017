#pragma once
// The settings of the stomp (the tramp ability); one JSON text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct StompAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    SinglePlayer::CreatureModifierSet victimsSlowModifier;
    float victimsSlowTime = 0.0f;
    float victimsFreezeTime = 0.0f;
    float radius = 0.0f;
    float upgradePerLevelCooldownIncrement = 0.0f;
};

VORNAK_CONFIG_RECORD(StompAbilityData, statModifier, victimsSlowModifier, victimsSlowTime, victimsFreezeTime, radius,
                     upgradePerLevelCooldownIncrement)

}  // namespace Vornak::Game::Abilities::Config
