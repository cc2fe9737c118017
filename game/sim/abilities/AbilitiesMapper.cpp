/*
 * Turns an ability identifier and an upgrade identifier into a newly built ability object, using a
 * constant table that pairs each combination with a factory function. A lookup first handles the
 * one ability that ignores its upgrade, then scans the table for a row where both identifiers
 * match, and calls that row's factory with the identifiers as requested. The new object goes to
 * the caller as sole owner; putting it into a slot is a separate step, through the manager's
 * AssignSlot. There is no mutable state, so lookups do not affect each other.
 */
#include "game/sim/abilities/AbilitiesMapper.h"

#include "game/sim/abilities/agility/AgilityAbility.h"
#include "game/sim/abilities/agility/AgilityAccelerationAbility.h"
#include "game/sim/abilities/agility/AgilityDoubleAbility.h"
#include "game/sim/abilities/agility/AgilityFastAbility.h"
#include "game/sim/abilities/agility/ReversedAgilityAbility.h"
#include "game/sim/abilities/biteshield/BiteShieldAbility.h"
#include "game/sim/abilities/burrow/BurrowAbility.h"
#include "game/sim/abilities/burrow/BurrowDamageAbility.h"
#include "game/sim/abilities/burrow/BurrowFastAbility.h"
#include "game/sim/abilities/burrow/BurrowStunAbility.h"
#include "game/sim/abilities/charge/ChargeAbility.h"
#include "game/sim/abilities/fly/FlyAbility.h"
#include "game/sim/abilities/fly/FlyBombAbility.h"
#include "game/sim/abilities/fly/FlyDiveAbility.h"
#include "game/sim/abilities/fly/FlyFrequentAbility.h"
#include "game/sim/abilities/frenzy/FrenzyAbility.h"
#include "game/sim/abilities/herbivore/HerbivoreAbility.h"
#include "game/sim/abilities/leap/LeapAbility.h"
#include "game/sim/abilities/leap/LeapDamageAbility.h"
#include "game/sim/abilities/leap/LeapFrequentAbility.h"
#include "game/sim/abilities/leap/LeapStompAbility.h"
#include "game/sim/abilities/lunge/LungeAbility.h"
#include "game/sim/abilities/lunge/LungeDamageAbility.h"
#include "game/sim/abilities/lunge/LungeFrequentAbility.h"
#include "game/sim/abilities/lunge/LungeLongAbility.h"
#include "game/sim/abilities/pacify/PacificationAbility.h"
#include "game/sim/abilities/poison/PoisonAbility.h"
#include "game/sim/abilities/roar/RoarAbility.h"
#include "game/sim/abilities/sabertoothed/SaberToothedAbility.h"
#include "game/sim/abilities/spit/SpitAbility.h"
#include "game/sim/abilities/spit/SpitDamageAbility.h"
#include "game/sim/abilities/spit/SpitDoubleAbility.h"
#include "game/sim/abilities/spit/SpitPoisonAbility.h"
#include "game/sim/abilities/sprint/SprintAbility.h"
#include "game/sim/abilities/sprint/SprintFastAbility.h"
#include "game/sim/abilities/sprint/SprintFireFootprintAbility.h"
#include "game/sim/abilities/sprint/SprintPoisonFootprintAbility.h"
#include "game/sim/abilities/stalk/StalkAbility.h"
#include "game/sim/abilities/stalk/StalkDoubleAbility.h"
#include "game/sim/abilities/stalk/StalkFastAbility.h"
#include "game/sim/abilities/stalk/StalkGhostAbility.h"
#include "game/sim/abilities/stomp/TrampAbility.h"
#include "game/sim/abilities/suddenstrike/SuddenStrikeAbility.h"

namespace Vornak::Game::SinglePlayer {

namespace {

using AbilityID = Common::Input::AbilityID;
using AbilityUpgradeID = Common::Input::AbilityUpgradeID;
using Factory = std::unique_ptr<CreatureAbility> (*)(AbilityID, AbilityUpgradeID, CreatureController&,
                                                     CreatureAbilitiesManager&);

// One instantiation per ability class, all with the same signature, so that their addresses fit
// the Factory pointer type and can sit side by side in the table. A class used here must derive
// from CreatureAbility and have a constructor taking these four arguments.
template <class A>
std::unique_ptr<CreatureAbility> Make(AbilityID id, AbilityUpgradeID upgradeId, CreatureController& applicant,
                                      CreatureAbilitiesManager& manager) {
    // The constructor takes the manager before the applicant, the reverse of this function's own
    // parameter order.
    return std::make_unique<A>(id, upgradeId, manager, applicant);
}

// One class per pair; a critter identifier (when the ability has one) builds the same class.
struct Row {
    // The ordinary identifier, compared with the requested one without any further condition.
    AbilityID id;
    // The second identifier that selects this row; empty means there is none, and the lookup must
    // then skip this field.
    AbilityID critterId;
    // Must equal the requested upgrade exactly. A row with none serves only the plain ability and
    // is no fallback for an upgrade without a row.
    AbilityUpgradeID upgradeId;
    // Receives the identifiers the caller asked for, not those of the row, so an ability requested
    // as a critter one is built with its critter identifier.
    Factory make;
};

// Each pair of identifier and upgrade occurs once, so the order of rows does not affect the
// result. Keep it so when adding one: the scan stops at the first match, and a later duplicate
// would never be reached. An upgrade of an ability with a critter form must repeat the critter
// identifier in its own row, or the critter form cannot have that upgrade.
constexpr Row kRows[] = {
    {AbilityID::lunge, AbilityID::crittersLunge, AbilityUpgradeID::none, &Make<LungeAbility>},
    {AbilityID::lunge, AbilityID::crittersLunge, AbilityUpgradeID::lungeFrequent, &Make<LungeFrequentAbility>},
    {AbilityID::lunge, AbilityID::crittersLunge, AbilityUpgradeID::lungeLong, &Make<LungeLongAbility>},
    {AbilityID::lunge, AbilityID::crittersLunge, AbilityUpgradeID::lungeDamage, &Make<LungeDamageAbility>},
    {AbilityID::sprint, AbilityID::crittersSprint, AbilityUpgradeID::none, &Make<SprintAbility>},
    {AbilityID::sprint, AbilityID::crittersSprint, AbilityUpgradeID::sprintFast, &Make<SprintFastAbility>},
    {AbilityID::sprint, AbilityID::crittersSprint, AbilityUpgradeID::sprintFireFootprint,
     &Make<SprintFireFootprintAbility>},
    {AbilityID::sprint, AbilityID::crittersSprint, AbilityUpgradeID::sprintPoisonFootprint,
     &Make<SprintPoisonFootprintAbility>},
    {AbilityID::stalk, AbilityID::crittersStalk, AbilityUpgradeID::none, &Make<StalkAbility>},
    {AbilityID::stalk, AbilityID::crittersStalk, AbilityUpgradeID::stalkGhost, &Make<StalkGhostAbility>},
    {AbilityID::stalk, AbilityID::crittersStalk, AbilityUpgradeID::stalkFast, &Make<StalkFastAbility>},
    {AbilityID::stalk, AbilityID::crittersStalk, AbilityUpgradeID::stalkDouble, &Make<StalkDoubleAbility>},
    {AbilityID::fly, AbilityID::crittersFly, AbilityUpgradeID::none, &Make<FlyAbility>},
    {AbilityID::fly, AbilityID::crittersFly, AbilityUpgradeID::flyDive, &Make<FlyDiveAbility>},
    {AbilityID::fly, AbilityID::crittersFly, AbilityUpgradeID::flyBomb, &Make<FlyBombAbility>},
    {AbilityID::fly, AbilityID::crittersFly, AbilityUpgradeID::flyFrequent, &Make<FlyFrequentAbility>},
    {AbilityID::roar, AbilityID::empty, AbilityUpgradeID::none, &Make<RoarAbility>},
    {AbilityID::charge, AbilityID::empty, AbilityUpgradeID::none, &Make<ChargeAbility>},
    {AbilityID::burrow, AbilityID::crittersBurrow, AbilityUpgradeID::none, &Make<BurrowAbility>},
    {AbilityID::burrow, AbilityID::crittersBurrow, AbilityUpgradeID::burrowFast, &Make<BurrowFastAbility>},
    {AbilityID::burrow, AbilityID::crittersBurrow, AbilityUpgradeID::burrowDamage, &Make<BurrowDamageAbility>},
    {AbilityID::burrow, AbilityID::crittersBurrow, AbilityUpgradeID::burrowStun, &Make<BurrowStunAbility>},
    {AbilityID::agility, AbilityID::empty, AbilityUpgradeID::none, &Make<AgilityAbility>},
    {AbilityID::agility, AbilityID::empty, AbilityUpgradeID::agilityDouble, &Make<AgilityDoubleAbility>},
    {AbilityID::agility, AbilityID::empty, AbilityUpgradeID::agilityFast, &Make<AgilityFastAbility>},
    {AbilityID::agility, AbilityID::empty, AbilityUpgradeID::agilityAcceleration, &Make<AgilityAccelerationAbility>},
    {AbilityID::stomp, AbilityID::empty, AbilityUpgradeID::none, &Make<TrampAbility>},
    {AbilityID::spit, AbilityID::crittersSpit, AbilityUpgradeID::none, &Make<SpitAbility>},
    {AbilityID::spit, AbilityID::crittersSpit, AbilityUpgradeID::spitDamage, &Make<SpitDamageAbility>},
    {AbilityID::spit, AbilityID::crittersSpit, AbilityUpgradeID::spitPoison, &Make<SpitPoisonAbility>},
    {AbilityID::spit, AbilityID::crittersSpit, AbilityUpgradeID::spitDouble, &Make<SpitDoubleAbility>},
    {AbilityID::poison, AbilityID::empty, AbilityUpgradeID::none, &Make<PoisonAbility>},
    {AbilityID::saberToothed, AbilityID::empty, AbilityUpgradeID::none, &Make<SaberToothedAbility>},
    {AbilityID::suddenStrike, AbilityID::empty, AbilityUpgradeID::none, &Make<SuddenStrikeAbility>},
    {AbilityID::herbivore, AbilityID::empty, AbilityUpgradeID::none, &Make<HerbivoreAbility>},
    {AbilityID::frenzy, AbilityID::empty, AbilityUpgradeID::none, &Make<FrenzyAbility>},
    {AbilityID::leap, AbilityID::crittersLeap, AbilityUpgradeID::none, &Make<LeapAbility>},
    {AbilityID::leap, AbilityID::crittersLeap, AbilityUpgradeID::leapStomp, &Make<LeapStompAbility>},
    {AbilityID::leap, AbilityID::crittersLeap, AbilityUpgradeID::leapDamage, &Make<LeapDamageAbility>},
    {AbilityID::leap, AbilityID::crittersLeap, AbilityUpgradeID::leapFrequent, &Make<LeapFrequentAbility>},
    {AbilityID::pacify, AbilityID::empty, AbilityUpgradeID::none, &Make<PacificationAbility>},
    {AbilityID::biteShield, AbilityID::empty, AbilityUpgradeID::none, &Make<BiteShieldAbility>},
};

}  // namespace

// The caller must check for null before using the result: AssignSlot, for one, throws
// NullReferenceException when given no ability. It also throws when the ability's applicant is not
// the manager's owner, so pass a creature together with its own manager.
std::unique_ptr<CreatureAbility> AbilitiesMapper::GetNewPlayerAbility(AbilityID abilityId,
                                                                      AbilityUpgradeID abilityUpgradeID,
                                                                      CreatureController& applicant,
                                                                      CreatureAbilitiesManager& manager) {
    // Handled ahead of the table because rows demand an exact upgrade, while this ability is built
    // whatever the upgrade is. The upgrade is still passed on to the constructor.
    if (abilityId == AbilityID::reversedAgility) {
        return Make<ReversedAgilityAbility>(abilityId, abilityUpgradeID, applicant, manager);
    }
    // For crittersLunge with lungeLong, the first two rows match by identifier but differ in
    // upgrade, and the third matches both, giving a LungeLongAbility that carries crittersLunge.
    for (const Row& row : kRows) {
        // Without the test for empty, a request for the empty identifier with upgrade none would
        // match the roar row, the first with no critter form, and build a RoarAbility instead of
        // giving null.
        const bool idMatches = row.id == abilityId || (row.critterId != AbilityID::empty && row.critterId == abilityId);
        if (idMatches && row.upgradeId == abilityUpgradeID)
            return row.make(abilityId, abilityUpgradeID, applicant, manager);
    }
    // Reached for an unknown identifier and also for a known one with an upgrade of another
    // ability, such as roar with lungeLong.
    return nullptr;
}

}  // namespace Vornak::Game::SinglePlayer
