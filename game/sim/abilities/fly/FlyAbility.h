/*
 * Supplies the common behaviour of the fly upgrades, accepting activation and deactivation
 * unconditionally by returning true from both hooks.
 */
#pragma once
// The fly: lift off over everything, land.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class FlyAbility : public CreatureAbility {
public:
    FlyAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}
    AbilityFlags GetAbilityFlags() const override { return CreatureAbility::GetAbilityFlags(); }

protected:
    // FlyBombAbility replaces this without calling it, so a step added here does not reach that
    // upgrade.
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    // Introduced here, not inherited; FlyDiveAbility overrides it, so its signature must change in
    // both.
    virtual void OnManualLand() {}
};

}  // namespace Vornak::Game::SinglePlayer
