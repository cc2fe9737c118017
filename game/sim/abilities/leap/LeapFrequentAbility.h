#pragma once
// The leap upgrade with the shorter cooldown (its table row).

#include "game/sim/abilities/leap/LeapAbility.h"

namespace Vornak::Game::SinglePlayer {

class LeapFrequentAbility final : public LeapAbility {
public:
    LeapFrequentAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                        CreatureController& applicant)
        : LeapAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
