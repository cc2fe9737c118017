/*
 * Specialises SpitAbility at the launch hook alone, so activation, deactivation and per-frame
 * update are those of the base.
 */
#pragma once
// The spit upgrade launching acid.

#include "game/sim/abilities/spit/SpitAbility.h"

namespace Vornak::Game::SinglePlayer {

class SpitDamageAbility final : public SpitAbility {
public:
    SpitDamageAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : SpitAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // Replaces the base hook without calling it, so work added to SpitAbility::OnSpitLaunch would
    // not run here.
    void OnSpitLaunch(engine::Vector2 /*start*/, engine::Vector2 /*end*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
