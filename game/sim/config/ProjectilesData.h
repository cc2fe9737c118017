#pragma once
// The projectiles' data settings: the slow a spit puddle puts on a creature
// at full strength. One JSON text, its keys the field names.

#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/stats/CreatureModifierSet.h"

namespace Vornak::Game::Config {

struct ProjectilesData {
    SinglePlayer::CreatureModifierSet spitPuddleEffectModifier;
};

VORNAK_CONFIG_RECORD(ProjectilesData, spitPuddleEffectModifier)

}  // namespace Vornak::Game::Config
