#pragma once
// The agility: a spin that clears obstacles, with a post effect.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class AgilityAbility : public CreatureAbility {
public:
    AgilityAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}
    AbilityFlags GetAbilityFlags() const override { return CreatureAbility::GetAbilityFlags(); }

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    virtual void OnPostEffectOver() {}
};

}  // namespace Vornak::Game::SinglePlayer
