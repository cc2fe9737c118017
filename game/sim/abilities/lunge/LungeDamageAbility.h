#pragma once
// The lunge upgrade that hurts the creature it hits.

#include "game/sim/abilities/lunge/LungeAbility.h"

namespace Vornak::Game::SinglePlayer {

class LungeDamageAbility final : public LungeAbility {
public:
    LungeDamageAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                       CreatureController& applicant)
        : LungeAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    void OnCollisionEnter(engine::GameObject& /*own*/, engine::GameObject& /*other*/) override {}
};

}  // namespace Vornak::Game::SinglePlayer
