#pragma once
// The one pair the game uses: abilities of single-player creatures, which
// hear the creature events.

#include "game/sim/abilities/AbilitiesManager.h"
#include "game/sim/abilities/AbilityBase.h"
#include "game/sim/abilities/AbilityEvents.h"
#include "game/sim/creature/CreatureController.h"

namespace Vornak::Game::SinglePlayer {

using CreatureAbilitiesManager = AbilitiesManager<CreatureController, AbilityEvents>;
using CreatureAbility = AbilityBase<CreatureController, AbilityEvents>;

extern template class AbilitiesManager<CreatureController, AbilityEvents>;
extern template class AbilityBase<CreatureController, AbilityEvents>;

}  // namespace Vornak::Game::SinglePlayer
