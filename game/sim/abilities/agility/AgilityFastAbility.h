#pragma once
// The agility upgrade with a faster creature.

#include "game/sim/abilities/agility/AgilityAbility.h"

namespace Vornak::Game::SinglePlayer {

class AgilityFastAbility final : public AgilityAbility {
public:
    AgilityFastAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                       CreatureController& applicant)
        : AgilityAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
