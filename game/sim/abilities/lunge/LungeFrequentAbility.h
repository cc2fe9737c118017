#pragma once
// The lunge upgrade with the shorter cooldown (its table row).

#include "game/sim/abilities/lunge/LungeAbility.h"

namespace Vornak::Game::SinglePlayer {

class LungeFrequentAbility final : public LungeAbility {
public:
    LungeFrequentAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                         CreatureController& applicant)
        : LungeAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
