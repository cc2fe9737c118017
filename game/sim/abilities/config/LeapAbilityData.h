#pragma once
// The settings of the leap: active times for a small and a large creature, radii, cone and the
// landing upgrades; one JSON text, its keys the field names.

#include <cstdint>
#include <vector>

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct LeapAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    std::vector<std::int32_t> activeTimes;
    float minRadiusFrom = 0.0f;
    float minRadiusTo = 0.0f;
    float maxRadiusFrom = 0.0f;
    float maxRadiusTo = 0.0f;
    float coneAngle = 0.0f;
    float upgradePerLevelDistancePercentageIncrement = 0.0f;
    SinglePlayer::CreatureModifierSet stompVictimsSlowModifier;
    float stompTime = 0.0f;
    float stompRadius = 0.0f;
    double damageSelfPercentage = 0.0;
    double maxDamageVictimPercentage = 0.0;
    double damageVictimPercentage = 0.0;
    float damageRadius = 0.0f;
};

VORNAK_CONFIG_RECORD(LeapAbilityData, statModifier, activeTimes, minRadiusFrom, minRadiusTo, maxRadiusFrom, maxRadiusTo,
                     coneAngle, upgradePerLevelDistancePercentageIncrement, stompVictimsSlowModifier, stompTime,
                     stompRadius, damageSelfPercentage, maxDamageVictimPercentage, damageVictimPercentage, damageRadius)

}  // namespace Vornak::Game::Abilities::Config
