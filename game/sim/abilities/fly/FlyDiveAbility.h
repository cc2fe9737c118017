#pragma once
// The fly upgrade that dives when landed by hand.

#include "game/sim/abilities/fly/FlyAbility.h"

namespace Vornak::Game::SinglePlayer {

class FlyDiveAbility final : public FlyAbility {
public:
    FlyDiveAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : FlyAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnManualLand() override {}
};

}  // namespace Vornak::Game::SinglePlayer
