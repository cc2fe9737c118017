/*
 * Fixes the number that stands for each operation in one byte, the form in which a request or
 * response carries it. The enum gives the values and the table after it lists the same members by
 * hand, so a new code goes into both, in value order. Renumbering a member changes what the other
 * end understands.
 */
#pragma once
// The operation codes of the game-server protocol. Every value, gaps
// included, is part of the wire contract with the server.

#include <cstdint>

#include "base/FieldTable.h"

namespace Vornak::Common::Codes {

enum class OperationCodes : std::uint8_t {
    // Its table has its own key meanings: key 1 holds the InstantiateData and key 2 the extras,
    // not a time stamp.
    instantiate = 0,
    destroy = 1,
    // The code preset in pooled input operations and kept across their reuse.
    input = 2,
    pickUp = 3,
    massGet = 4,
    massLost = 5,
    playerStatus = 6,
    leaderboard = 7,
    abilityPick = 8,
    abilityValueChanged = 9,
    abilityChosen = 10,
    shareStart = 11,
    levelUp = 12,
    map = 13,
    chatInput = 14,
    chatOutput = 15,
    abilityActiveTimeChanged = 16,
    abilityCooldownTimeChanged = 17,
    spitExplode = 20,
    bombExplode = 21,
    treeEaten = 25,
    vornakEaten = 26,
    onEaten = 27,
    leaderboardPlaceChanged = 30,
    gameOver = 50,
    doubleReward = 51,
    abilitiesUpgradeUpdate = 70,
    assembleAbilityGene = 71,
    upgradeAbility = 72,
    getAbilityUpgrades = 73,
    skinsSelectUpdate = 80,
    selectSkin = 81,
    getSkins = 82,
    unlockSkin = 83,
    questCompleted = 90,
    physicsDebug = 250,
    revive = 251,
    authenticated = 253,
    clientConnected = 254,
    // The highest value a byte can hold. Its table uses ConnectionDataKeys, where key 1 is the
    // nickname, not an object identifier.
    activeConnection = 255,
};

// Every member with its name, in value order.
VORNAK_ENUM_NAMES(OperationCodes, instantiate, destroy, input, pickUp, massGet, massLost, playerStatus, leaderboard,
                  abilityPick, abilityValueChanged, abilityChosen, shareStart, levelUp, map, chatInput, chatOutput,
                  abilityActiveTimeChanged, abilityCooldownTimeChanged, spitExplode, bombExplode, treeEaten,
                  vornakEaten, onEaten, leaderboardPlaceChanged, gameOver, doubleReward, abilitiesUpgradeUpdate,
                  assembleAbilityGene, upgradeAbility, getAbilityUpgrades, skinsSelectUpdate, selectSkin, getSkins,
                  unlockSkin, questCompleted, physicsDebug, revive, authenticated, clientConnected, activeConnection)

}  // namespace Vornak::Common::Codes
