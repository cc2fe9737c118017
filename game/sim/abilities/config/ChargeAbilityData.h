#pragma once
// The settings of the charge: wind-up, run and the effect on the creatures it hits; one JSON text,
// its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct ChargeAbilityData {
    SinglePlayer::CreatureModifierSet prepareStatModifier;
    SinglePlayer::CreatureModifierSet runStatModifier;
    SinglePlayer::CreatureModifierSet victimsEffectModifier;
    float victimsEffectTime = 0.0f;
    float prepareTime = 0.0f;
    SinglePlayer::CreatureModifierSet upgradePerLevelStatModifier;
};

VORNAK_CONFIG_RECORD(ChargeAbilityData, prepareStatModifier, runStatModifier, victimsEffectModifier, victimsEffectTime,
                     prepareTime, upgradePerLevelStatModifier)

}  // namespace Vornak::Game::Abilities::Config
