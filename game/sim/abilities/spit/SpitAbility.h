#pragma once
// The spit: a projectile that turns into a slowing puddle.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class SpitAbility : public CreatureAbility {
public:
    SpitAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    virtual void OnSpitLaunch(engine::Vector2 /*start*/, engine::Vector2 /*end*/) {}
};

}  // namespace Vornak::Game::SinglePlayer
