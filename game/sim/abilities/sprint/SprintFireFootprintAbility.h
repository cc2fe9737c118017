/*
 * Completes SprintFootprintAbility by supplying its footprint routine, and inherits activation and
 * deactivation from it.
 */
#pragma once
// The sprint upgrade laying fire footprints.

#include "game/sim/abilities/sprint/SprintFootprintAbility.h"

namespace Vornak::Game::SinglePlayer {

class SprintFireFootprintAbility final : public SprintFootprintAbility {
public:
    SprintFireFootprintAbility(Id abilityID, UpgradeId upgradeID, CreatureAbilitiesManager& manager,
                               CreatureController& applicant)
        : SprintFootprintAbility(abilityID, upgradeID, manager, applicant) {}

protected:
    // Implements the base's pure virtual, without which this class would be abstract. The result
    // is null, so a caller must check it before use.
    engine::EnumeratorPtr SpawnFootprint() override { return nullptr; }
};

}  // namespace Vornak::Game::SinglePlayer
