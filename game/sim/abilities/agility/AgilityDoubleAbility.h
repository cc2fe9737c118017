#pragma once
// The agility upgrade with two charges (its table row).

#include "game/sim/abilities/agility/AgilityAbility.h"

namespace Vornak::Game::SinglePlayer {

class AgilityDoubleAbility final : public AgilityAbility {
public:
    AgilityDoubleAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                         CreatureController& applicant)
        : AgilityAbility(abilityID, upgradeID, manager, applicant) {}
};

}  // namespace Vornak::Game::SinglePlayer
