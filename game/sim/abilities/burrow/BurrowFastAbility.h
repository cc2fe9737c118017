/*
 * Takes its times and charges from the table row of its own upgrade and otherwise changes the
 * burrow only through the hooks it overrides.
 */
#pragma once
// The burrow upgrade that runs faster underground.

#include "game/sim/abilities/burrow/BurrowAbility.h"

namespace Vornak::Game::SinglePlayer {

class BurrowFastAbility final : public BurrowAbility {
public:
    BurrowFastAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : BurrowAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // Replaces the burrow's hook without calling it, so work added to BurrowAbility::OnDeactivate
    // would not reach this upgrade.
    bool OnDeactivate() override { return true; }
    void OnRun() override {}
};

}  // namespace Vornak::Game::SinglePlayer
