/*
 * Serves as base for the lunge upgrades, returning true for activation and deactivation whatever
 * the target or activation number.
 */
#pragma once
// The lunge: a timed jump forward.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class LungeAbility : public CreatureAbility {
public:
    LungeAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    // Extension point for a subclass: LungeLongAbility overrides it, while LungeDamageAbility
    // hooks the collision instead.
    virtual void OnJump() {}
};

}  // namespace Vornak::Game::SinglePlayer
