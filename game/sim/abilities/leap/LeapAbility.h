#pragma once
// The leap: a timed jump of a size-dependent distance.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class LeapAbility : public CreatureAbility {
public:
    LeapAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}
    AbilityFlags GetAbilityFlags() const override { return CreatureAbility::GetAbilityFlags(); }

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    virtual void OnLand() {}
};

}  // namespace Vornak::Game::SinglePlayer
