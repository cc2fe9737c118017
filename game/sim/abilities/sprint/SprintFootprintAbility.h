#pragma once
// The sprint upgrades that lay footprints while they run; each kind lays its own.

#include "engine/routine/WaitInstruction.h"
#include "game/sim/abilities/sprint/SprintAbility.h"

namespace Vornak::Game::SinglePlayer {

class SprintFootprintAbility : public SprintAbility {
public:
    SprintFootprintAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                           CreatureController& applicant)
        : SprintAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    bool OnActivate(engine::Vector2 /*target*/, int /*activationNumber*/, bool /*isExternal*/) override { return true; }
    bool OnDeactivate() override { return true; }
    virtual engine::EnumeratorPtr SpawnFootprint() = 0;
};

}  // namespace Vornak::Game::SinglePlayer
