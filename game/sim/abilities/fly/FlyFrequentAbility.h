#pragma once
// The fly upgrade with the shorter cooldown (its table row).

#include "game/sim/abilities/fly/FlyAbility.h"

namespace Vornak::Game::SinglePlayer {

class FlyFrequentAbility final : public FlyAbility {
public:
    FlyFrequentAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                       CreatureController& applicant)
        : FlyAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
