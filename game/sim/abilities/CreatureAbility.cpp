/*
 * Emits the one shared instantiation of both templates, matching the header's extern declarations.
 */
#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

template class AbilitiesManager<CreatureController, AbilityEvents>;
template class AbilityBase<CreatureController, AbilityEvents>;

}  // namespace Vornak::Game::SinglePlayer
