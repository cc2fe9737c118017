#pragma once
// The charge: a frozen wind-up, then a run that slows the creatures it hits.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class ChargeAbility final : public CreatureAbility {
public:
    ChargeAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}
    AbilityFlags GetAbilityFlags() const override { return CreatureAbility::GetAbilityFlags(); }

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    void OnCollisionEnter(engine::GameObject& /*own*/, engine::GameObject& /*other*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
