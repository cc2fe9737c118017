/*
 * Gives the sprint upgrades their shared base, with activation and deactivation that return true
 * unconditionally.
 */
#pragma once
// The sprint: a speed boost.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class SprintAbility : public CreatureAbility {
public:
    SprintAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // SprintFastAbility and SprintFootprintAbility both override this and OnDeactivate without
    // calling them, so shared steps added here miss those upgrades.
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
};

}  // namespace Vornak::Game::SinglePlayer
