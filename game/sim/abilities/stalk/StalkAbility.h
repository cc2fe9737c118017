/*
 * Underlies the stalk upgrades: it returns true for activation and deactivation, and overrides the
 * hooks for other abilities, collisions and events as well as the per-frame update.
 */
#pragma once
// The stalk: fade out and creep.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class StalkAbility : public CreatureAbility {
public:
    StalkAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnOtherActivate(Id /*abilityID*/) override {}
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    // The fast and ghost upgrades override this without calling it; StalkDoubleAbility inherits it
    // as it stands.
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    void OnCollisionEnter(engine::GameObject& /*own*/, engine::GameObject& /*other*/) override {}
    void OnEventTrigger(AbilityEvents /*eventID*/, EventParams /*eventParams*/) override {}
    // Declared here for the upgrades, and overridden by StalkFastAbility and StalkGhostAbility.
    virtual void OnStalkStart() {}
};

}  // namespace Vornak::Game::SinglePlayer
