#pragma once
// Member names of the protocol's identifier enumerations, for the JSON texts
// (map keys and values by name) and the records' text forms.

#include "base/FieldTable.h"
#include "protocol/ids/AbilityID.h"
#include "protocol/ids/AbilityUpgradeID.h"
#include "protocol/ids/ObjectTypeID.h"

namespace Vornak::Common::Input {

VORNAK_ENUM_NAMES(AbilityID, empty, lunge, sprint, harden, stalk, fly, roar, dropTail, charge, burrow, agility, stomp,
                  spit, poison, saberToothed, suddenStrike, herbivore, frenzy, leap, pacify, biteShield,
                  reversedAgility, crittersLunge, crittersSprint, crittersStalk, crittersFly, crittersBurrow,
                  crittersSpit, crittersLeap)

VORNAK_ENUM_NAMES(AbilityUpgradeID, none, lungeFrequent, lungeLong, lungeDamage, sprintFast, sprintFireFootprint,
                  sprintPoisonFootprint, agilityDouble, agilityFast, agilityAcceleration, spitDamage, spitPoison,
                  spitDouble, burrowFast, burrowDamage, burrowStun, flyDive, flyBomb, flyFrequent, stalkGhost,
                  stalkFast, stalkDouble, leapStomp, leapDamage, leapFrequent)

}  // namespace Vornak::Common::Input

namespace Vornak::Common::Codes {

VORNAK_ENUM_NAMES(ObjectTypeID, none, player, fruit, spit, footprint, bomb, bush, flower, stone, tree, lizard, bird,
                  cat, kangaroo)

}  // namespace Vornak::Common::Codes
