#pragma once
// The modifier set of a creature: its stats to their parts.

#include "game/sim/stats/CreatureStats.h"
#include "game/sim/stats/StatModifier.h"

namespace Vornak::Game::SinglePlayer {

using CreatureModifierSet = StatModifierSet<CreatureStats>;

}  // namespace Vornak::Game::SinglePlayer
