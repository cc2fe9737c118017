#pragma once
// The herbivore, activated by the fruit the creature gathers.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class HerbivoreAbility final : public CreatureAbility {
public:
    HerbivoreAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                     CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnEventTrigger(AbilityEvents /*eventID*/, EventParams /*eventParams*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
