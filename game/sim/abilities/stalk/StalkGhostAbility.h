#pragma once
// The stalk upgrade that passes through creatures while hidden.

#include "game/sim/abilities/stalk/StalkAbility.h"

namespace Vornak::Game::SinglePlayer {

class StalkGhostAbility final : public StalkAbility {
public:
    StalkGhostAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : StalkAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnDeactivate() override { return true; }
    void OnStalkStart() override {}
};

}  // namespace Vornak::Game::SinglePlayer
