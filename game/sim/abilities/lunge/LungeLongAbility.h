#pragma once
// The lunge upgrade with a longer, delayed jump.

#include "game/sim/abilities/lunge/LungeAbility.h"

namespace Vornak::Game::SinglePlayer {

class LungeLongAbility final : public LungeAbility {
public:
    LungeLongAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                     CreatureController& applicant)
        : LungeAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnDeactivate() override { return true; }
    void OnJump() override {}
};

}  // namespace Vornak::Game::SinglePlayer
