#pragma once
// The sprint upgrade whose boost fades from its start to its end.

#include "game/sim/abilities/sprint/SprintAbility.h"

namespace Vornak::Game::SinglePlayer {

class SprintFastAbility final : public SprintAbility {
public:
    SprintFastAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : SprintAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
};

}  // namespace Vornak::Game::SinglePlayer
