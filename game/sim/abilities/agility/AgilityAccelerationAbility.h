#pragma once
// The agility upgrade that accelerates after the post effect.

#include "game/sim/abilities/agility/AgilityAbility.h"

namespace Vornak::Game::SinglePlayer {

class AgilityAccelerationAbility final : public AgilityAbility {
public:
    AgilityAccelerationAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                               CreatureController& applicant)
        : AgilityAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnPostEffectOver() override {}
};

}  // namespace Vornak::Game::SinglePlayer
