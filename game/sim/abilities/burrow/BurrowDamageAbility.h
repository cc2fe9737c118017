#pragma once
// The burrow upgrade that hurts around it on surfacing.

#include "game/sim/abilities/burrow/BurrowAbility.h"

namespace Vornak::Game::SinglePlayer {

class BurrowDamageAbility final : public BurrowAbility {
public:
    BurrowDamageAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                        CreatureController& applicant)
        : BurrowAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnDeactivate() override { return true; }
};

}  // namespace Vornak::Game::SinglePlayer
