#pragma once
// The stalk upgrade with two charges (its table row).

#include "game/sim/abilities/stalk/StalkAbility.h"

namespace Vornak::Game::SinglePlayer {

class StalkDoubleAbility final : public StalkAbility {
public:
    StalkDoubleAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                       CreatureController& applicant)
        : StalkAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
