/*
 * Agrees to every activation and deactivation and does nothing on slot assignment or events, so
 * its state is whatever the base class and the manager make of it.
 */
#pragma once
// The bite shield, a passive ability.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class BiteShieldAbility final : public CreatureAbility {
public:
    BiteShieldAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    // Not reached while the ability is passive, since TryDeactivate returns false before it calls
    // this hook.
    bool OnDeactivate() override { return true; }
    void OnSlotAssigned() override {}
    void OnEventTrigger(AbilityEvents /*eventID*/, EventParams /*eventParams*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
