#pragma once
// The leap upgrade that stomps where it lands.

#include "game/sim/abilities/leap/LeapAbility.h"

namespace Vornak::Game::SinglePlayer {

class LeapStompAbility final : public LeapAbility {
public:
    LeapStompAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                     CreatureController& applicant)
        : LeapAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnLand() override {}
};

}  // namespace Vornak::Game::SinglePlayer
