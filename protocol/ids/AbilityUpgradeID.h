#pragma once
// The upgrades of the upgradable abilities: three per ability, each group
// starting five values after the previous one.
// Member names for the JSON texts and text forms: protocol/config/VocabularyNames.h.

#include <cstdint>

namespace Vornak::Common::Input {

enum class AbilityUpgradeID : std::uint8_t {
    none = 0,
    lungeFrequent = 1,
    lungeLong = 2,
    lungeDamage = 3,
    sprintFast = 6,
    sprintFireFootprint = 7,
    sprintPoisonFootprint = 8,
    agilityDouble = 11,
    agilityFast = 12,
    agilityAcceleration = 13,
    spitDamage = 16,
    spitPoison = 17,
    spitDouble = 18,
    burrowFast = 21,
    burrowDamage = 22,
    burrowStun = 23,
    flyDive = 26,
    flyBomb = 27,
    flyFrequent = 28,
    stalkGhost = 31,
    stalkFast = 32,
    stalkDouble = 33,
    leapStomp = 36,
    leapDamage = 37,
    leapFrequent = 38,
};

}  // namespace Vornak::Common::Input
