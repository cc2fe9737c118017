#pragma once
// The poison touch, activated by the creature events.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class PoisonAbility final : public CreatureAbility {
public:
    PoisonAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnEventTrigger(AbilityEvents /*eventID*/, EventParams /*eventParams*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
