/*
 * Agrees to every start and end, so the base class alone decides when a run begins and stops,
 * through availability, active time, charges and cooldowns.
 */
#pragma once
// The reversed agility.

#include "game/sim/abilities/agility/AgilityAbility.h"

namespace Vornak::Game::SinglePlayer {

class ReversedAgilityAbility final : public AgilityAbility {
public:
    ReversedAgilityAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                           CreatureController& applicant)
        : AgilityAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // True lets TryActivate keep the raised activation count; false would take it back and leave
    // the ability inactive.
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
};

}  // namespace Vornak::Game::SinglePlayer
