#pragma once
// A creature's stat table, built from its tuning values in the order the
// creature registers it: the cap and immune stats first (so the five links
// acceleration_max, maxSpeed_max, maxRotationSpeed_max to their stats and
// abilitiesControl_immune, directionControl_immune to theirs are made, and
// no others), the rest of the table, then, after the engine exists (the
// creature makes its damage components in between), biteHitRestitution,
// borderHitRestitution, weakHitRestitution, treeEatBonusPercentage and
// crittersEatBonusPercentage, then the tuned bases and the tuned floor of
// maxRotationSpeed (each recomputing its stat). Stats whose base is a
// getter hold the getter's value from registration on; of them the three
// restitutions, opacitySmooth and rotationSmooth are never set again, so
// they keep that value unclamped until first recomputed.

#include <memory>

#include "base/Dictionary.h"
#include "game/sim/stats/CreatureStats.h"
#include "game/sim/stats/CreatureStatsTuning.h"
#include "game/sim/stats/StatBaseData.h"
#include "game/sim/stats/StatModifiersManager.h"

namespace Vornak::Game::SinglePlayer {

class CreatureStatsTable {
public:
    using Stats = StatModifiersManager<CreatureStats>;
    using Table = base::Dictionary<CreatureStats, StatBaseData<CreatureStats>>;

    CreatureStatsTable() = delete;

    // The map the engine is constructed with.
    static Table Registered(const CreatureStatsTuning& tuning);
    // The stats registered with AddStat once the engine exists.
    static void RegisterLate(Stats& stats, const CreatureStatsTuning& tuning);
    // The tuned bases and floor.
    static void ApplyTuning(Stats& stats, const CreatureStatsTuning& tuning);

    // All three in order, for an owner that makes nothing in between; not initialised.
    static std::unique_ptr<Stats> Build(IComponentOwner& owner, const CreatureStatsTuning& tuning);
};

extern template class StatModifiersManager<CreatureStats>;

}  // namespace Vornak::Game::SinglePlayer
