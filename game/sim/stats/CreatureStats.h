/*
 * Gives each creature stat a number that is its slot index in the stat engine and a name that is
 * its key in JSON modifier sets. The enum sets the numbers, the name list feeds the JSON reader
 * and writer, and CreatureStatsTable registers every member with its base and limits. A new stat
 * has to go into all three, and the count at the end has to rise with it.
 */
#pragma once
// The 58 stats of a single-player creature. The values are a data contract
// with the JSON configuration of abilities, skins and projectiles, which
// names them by member name. The cooldown stats hold milliseconds.

#include <cstdint>

#include "base/FieldTable.h"

namespace Vornak::Game::SinglePlayer {

// Numbers 0 to 57 fit the 64-bit mask in which the engine notes the stats a modifier set holds;
// from 64 on, a recomputation has to search every stored set. JSON keys may also be numbers, so
// renumbering changes what a key such as "1" (maxSpeed) means.
enum class CreatureStats : std::int32_t {
    acceleration = 0,
    maxSpeed = 1,
    maxRotationSpeed = 2,
    fruitMass = 3,
    treeEatBonusPercentage = 4,
    crittersEatBonusPercentage = 5,
    invincibility = 6,
    biteAbility = 7,
    fruitGatherAbility = 8,
    autoBite = 9,
    frenziness = 10,
    heaviness = 11,
    maxMass = 12,
    instantSwallowMinSizeRatio = 13,
    biteRepulsionBoost = 14,
    biteSpeedBoost = 15,
    bittenLimitPercentage = 16,
    eatLimitPercentage = 17,
    eatGetLimitPercentage = 18,
    eatSwallowLimitPercentage = 19,
    biteOffPercentage = 20,
    enemyBiteOffPercentage = 21,
    biteHitRestitution = 22,
    borderHitRestitution = 23,
    weakHitRestitution = 24,
    // The caps hold a multiple of the base, not an absolute limit: maxSpeed_max at 1.5 with a base
    // of 10 caps maxSpeed at 15, while 0 sets no such cap.
    abilitiesControl = 25,
    slowDownControl = 26,
    directionControl = 27,
    // No stat in the table names this one as its cap, so changing it recomputes nothing else.
    moveDirectionControl = 28,
    directionReverse = 29,
    runForward = 30,
    runAbility = 31,
    rotateAbility = 32,
    opacitySmooth = 33,
    rotationSmooth = 34,
    targetOpacity = 35,
    flyCooldown = 36,
    flyInnerCooldown = 37,
    burrowCooldown = 38,
    burrowInnerCooldown = 39,
    stalkCooldown = 40,
    stalkInnerCooldown = 41,
    leapCooldown = 42,
    leapInnerCooldown = 43,
    acceleration_immune = 44,
    maxSpeed_immune = 45,
    maxRotationSpeed_immune = 46,
    abilitiesControl_immune = 47,
    directionControl_immune = 48,
    freeze_immune = 49,
    fear_immune = 50,
    acceleration_max = 51,
    maxSpeed_max = 52,
    maxRotationSpeed_max = 53,
    opacity_max = 54,
    botFruitGatherAngleCone = 55,
    botPursueAngleCone = 56,
    botProjectilesEvadeAngleCone = 57,
};

VORNAK_ENUM_NAMES(CreatureStats, acceleration, maxSpeed, maxRotationSpeed, fruitMass, treeEatBonusPercentage,
                  crittersEatBonusPercentage, invincibility, biteAbility, fruitGatherAbility, autoBite, frenziness,
                  heaviness, maxMass, instantSwallowMinSizeRatio, biteRepulsionBoost, biteSpeedBoost,
                  bittenLimitPercentage, eatLimitPercentage, eatGetLimitPercentage, eatSwallowLimitPercentage,
                  biteOffPercentage, enemyBiteOffPercentage, biteHitRestitution, borderHitRestitution,
                  weakHitRestitution, abilitiesControl, slowDownControl, directionControl, moveDirectionControl,
                  directionReverse, runForward, runAbility, rotateAbility, opacitySmooth, rotationSmooth, targetOpacity,
                  flyCooldown, flyInnerCooldown, burrowCooldown, burrowInnerCooldown, stalkCooldown, stalkInnerCooldown,
                  leapCooldown, leapInnerCooldown, acceleration_immune, maxSpeed_immune, maxRotationSpeed_immune,
                  abilitiesControl_immune, directionControl_immune, freeze_immune, fear_immune, acceleration_max,
                  maxSpeed_max, maxRotationSpeed_max, opacity_max, botFruitGatherAngleCone, botPursueAngleCone,
                  botProjectilesEvadeAngleCone)

inline constexpr int kCreatureStatsCount = 58;

}  // namespace Vornak::Game::SinglePlayer
