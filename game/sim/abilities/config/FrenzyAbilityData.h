#pragma once
// The settings of the frenzy and the steps by which the others charge it (0..1); one JSON text, its
// keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Abilities::Config {

struct FrenzyAbilityData {
    SinglePlayer::CreatureModifierSet statModifier;
    float poisonTouchIncrement = 0.0f;
    float saberToothedBiteIncrement = 0.0f;
    float suddenStrikeBiteIncrement = 0.0f;
    float herbivoreActivationIncrement = 0.0f;
};

VORNAK_CONFIG_RECORD(FrenzyAbilityData, statModifier, poisonTouchIncrement, saberToothedBiteIncrement,
                     suddenStrikeBiteIncrement, herbivoreActivationIncrement)

}  // namespace Vornak::Game::Abilities::Config
