#pragma once
// The ability factory: an ability and upgrade identifier to a new ability of
// the matching class, bound to a creature and its slot manager, or none when
// the pair has no class. The seven abilities that also exist as critter
// abilities build the same class under the critter identifier; reversed
// agility takes any upgrade. The class's constructor reads the ability table
// (a pair missing there fails with its lookup error).

#include <memory>

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class AbilitiesMapper {
public:
    using AbilityID = Common::Input::AbilityID;
    using AbilityUpgradeID = Common::Input::AbilityUpgradeID;

    AbilitiesMapper() = delete;

    static std::unique_ptr<CreatureAbility> GetNewPlayerAbility(AbilityID abilityId, AbilityUpgradeID abilityUpgradeID,
                                                                CreatureController& applicant,
                                                                CreatureAbilitiesManager& manager);
};

}  // namespace Vornak::Game::SinglePlayer
