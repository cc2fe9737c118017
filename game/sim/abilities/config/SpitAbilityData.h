#pragma once
// The settings of the spit: launch radii by size, cone, the projectile's scale ratios; one JSON
// text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct SpitAbilityData {
    SinglePlayer::CreatureModifierSet activeStatModifier;
    SinglePlayer::CreatureModifierSet passiveStatModifier;
    float minRadiusFrom = 0.0f;
    float minRadiusTo = 0.0f;
    float maxRadiusFrom = 0.0f;
    float maxRadiusTo = 0.0f;
    float maxEffectScaleRatio = 0.0f;
    float noEffectScaleRatio = 0.0f;
    float coneAngle = 0.0f;
    float frenzyCooldown = 0.0f;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
    float doublePuddleScaleMultiplier = 0.0f;
};

VORNAK_CONFIG_RECORD(SpitAbilityData, activeStatModifier, passiveStatModifier, minRadiusFrom, minRadiusTo,
                     maxRadiusFrom, maxRadiusTo, maxEffectScaleRatio, noEffectScaleRatio, coneAngle, frenzyCooldown,
                     upgradePerLevelStatModifier, doublePuddleScaleMultiplier)

}  // namespace Vornak::Game::Abilities::Config
