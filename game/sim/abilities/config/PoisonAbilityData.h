#pragma once
// The settings of the poison touch: mass fractions and intervals in seconds; one JSON text, its
// keys the field names.

#include "game/sim/config/ConfigRecordJson.h"

namespace Vornak::Game::Abilities::Config {

struct PoisonAbilityData {
    double damageSelfPercentage = 0.0;
    double damageVictimPercentage = 0.0;
    double maxDamageVictimPercentage = 0.0;
    float victimDamageStartInterval = 0.0f;
    float victimDamageInterval = 0.0f;
    float effectTime = 0.0f;
    float upgradePerLevelDamagePercentageIncrement = 0.0f;
};

VORNAK_CONFIG_RECORD(PoisonAbilityData, damageSelfPercentage, damageVictimPercentage, maxDamageVictimPercentage,
                     victimDamageStartInterval, victimDamageInterval, effectTime,
                     upgradePerLevelDamagePercentageIncrement)

}  // namespace Vornak::Game::Abilities::Config
