/*
 * Groups the burrow's stat modifiers and numbers in one plain struct and registers each field by
 * name for the JSON record. The numbers start at zero.
 */
#pragma once
// The settings of the burrow and its upgrades (times in seconds); one JSON text, its keys the field
// names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct BurrowAbilityData {
    SinglePlayer::CreatureModifierSet prepareStatModifier;
    SinglePlayer::CreatureModifierSet runStatModifier;
    // Seconds, whereas AbilityBase keeps its active and cooldown times in whole milliseconds: 0.5
    // here is 500 there, so convert before mixing them.
    float prepareTime = 0.0f;
    float aboveGroundTime = 0.0f;
    float minActiveTime = 0.0f;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
    SinglePlayer::CreatureModifierSet fastRunStatModifier;
    double damageSelfPercentage = 0.0;
    double maxDamageVictimPercentage = 0.0;
    double damageVictimPercentage = 0.0;
    float damageRadius = 0.0f;
    float stunRadius = 0.0f;
    float stunDuration = 0.0f;
};

// The struct and this list are kept by hand: a new or renamed field has to change in both.
VORNAK_CONFIG_RECORD(BurrowAbilityData, prepareStatModifier, runStatModifier, prepareTime, aboveGroundTime,
                     minActiveTime, upgradePerLevelStatModifier, fastRunStatModifier, damageSelfPercentage,
                     maxDamageVictimPercentage, damageVictimPercentage, damageRadius, stunRadius, stunDuration)

}  // namespace Vornak::Game::Abilities::Config
