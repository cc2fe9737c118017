/*
 * Accepts activation and deactivation unconditionally and takes its ability flags from
 * CreatureAbility; being final, it has no upgrade subclasses.
 */
#pragma once
// The pacification.

#include "game/sim/abilities/CreatureAbility.h"

namespace Vornak::Game::SinglePlayer {

class PacificationAbility final : public CreatureAbility {
public:
    PacificationAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                        CreatureController& applicant)
        : CreatureAbility(abilityID, upgradeID, manager, applicant) {}
    // Forwards to the base by qualified name, so a change to the flags CreatureAbility reports
    // shows up here too.
    AbilityFlags GetAbilityFlags() const override { return CreatureAbility::GetAbilityFlags(); }

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    void OnUpdate() override {}
};

}  // namespace Vornak::Game::SinglePlayer
