/*
 * Fills in the footprint routine that SprintFootprintAbility leaves to each kind, keeping the
 * base's activation and deactivation.
 */
#pragma once
// The sprint upgrade laying poison footprints.

#include "game/sim/abilities/sprint/SprintFootprintAbility.h"

namespace Vornak::Game::SinglePlayer {

class SprintPoisonFootprintAbility final : public SprintFootprintAbility {
public:
    SprintPoisonFootprintAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                                 CreatureController& applicant)
        : SprintFootprintAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // Required for the class to be instantiable, as the base declares it pure. It yields a null
    // pointer, which a caller must check before dereferencing.
    engine::EnumeratorPtr SpawnFootprint() override { return nullptr; }
};

}  // namespace Vornak::Game::SinglePlayer
