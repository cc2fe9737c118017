/*
 * Agrees to each start and end and leaves timing, charges and cooldown to the base class; upgrades
 * derive from it and override its hooks.
 */
#pragma once
// The burrow: dig under, run underground, surface.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class BurrowAbility : public CreatureAbility {
public:
    BurrowAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}
    AbilityFlags GetAbilityFlags() const override { return CreatureAbility::GetAbilityFlags(); }

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    // The cooldown timer is loaded after this returns, so a cooldown time set here already counts
    // for the run that is ending.
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    virtual void OnRun() {}
    virtual void OnBurrowing() {}
};

}  // namespace Vornak::Game::SinglePlayer
