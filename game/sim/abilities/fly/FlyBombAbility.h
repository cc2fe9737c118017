#pragma once
// The fly upgrade that drops bombs.

#include "game/sim/abilities/fly/FlyAbility.h"

namespace Vornak::Game::SinglePlayer {

class FlyBombAbility final : public FlyAbility {
public:
    FlyBombAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : FlyAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    void OnUpdate() override {}
};

}  // namespace Vornak::Game::SinglePlayer
