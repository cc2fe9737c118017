#pragma once
// The leap upgrade that hurts where it lands.

#include "game/sim/abilities/leap/LeapAbility.h"

namespace Vornak::Game::SinglePlayer {

class LeapDamageAbility final : public LeapAbility {
public:
    LeapDamageAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : LeapAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnLand() override {}
};

}  // namespace Vornak::Game::SinglePlayer
