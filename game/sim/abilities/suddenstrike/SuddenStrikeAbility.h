#pragma once
// The sudden strike, started when an evasive ability ends.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class SuddenStrikeAbility final : public CreatureAbility {
public:
    SuddenStrikeAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                        CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnOtherDeactivate(Id /*abilityID*/) override {}
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnEventTrigger(AbilityEvents /*eventID*/, EventParams /*eventParams*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
