#pragma once
// The frenzy, charged by the other abilities.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class FrenzyAbility final : public CreatureAbility {
public:
    FrenzyAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager, CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnOtherActivate(Id /*abilityID*/) override {}
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
    void OnEventTrigger(AbilityEvents /*eventID*/, EventParams /*eventParams*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
