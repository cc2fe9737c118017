/*
 * Overrides the start and the end of the stalk, leaving activation, update and event handling to
 * StalkAbility.
 */
#pragma once
// The stalk upgrade that creeps faster.

#include "game/sim/abilities/stalk/StalkAbility.h"

namespace Vornak::Game::SinglePlayer {

class StalkFastAbility final : public StalkAbility {
public:
    StalkFastAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                     CreatureController& applicant)
        : StalkAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // Does not call StalkAbility::OnDeactivate, so clean-up added to the base must be invoked from
    // here as well.
    bool OnDeactivate() override { return true; }
    void OnStalkStart() override {}
};

}  // namespace Vornak::Game::SinglePlayer
