#pragma once
// The spit upgrade with two charges (its table row).

#include "game/sim/abilities/spit/SpitAbility.h"

namespace Vornak::Game::SinglePlayer {

class SpitDoubleAbility final : public SpitAbility {
public:
    SpitDoubleAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : SpitAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
