/*
 * Varies SpitAbility only in what happens at launch, inheriting the rest of the ability's cycle
 * unchanged.
 */
#pragma once
// The spit upgrade launching poison.

#include "game/sim/abilities/spit/SpitAbility.h"

namespace Vornak::Game::SinglePlayer {

class SpitPoisonAbility final : public SpitAbility {
public:
    SpitPoisonAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                      CreatureController& applicant)
        : SpitAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // SpitAbility::OnSpitLaunch is not called from here, so a launch step shared by the spits must
    // be repeated.
    void OnSpitLaunch(engine::Vector2 /*start*/, engine::Vector2 /*end*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
