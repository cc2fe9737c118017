#pragma once
// The abilities a creature can hold. 7 is not used; 31 to 37 are the critters'.
// Member names for the JSON texts and text forms: protocol/config/VocabularyNames.h.

#include <cstdint>

namespace Vornak::Common::Input {

enum class AbilityID : std::uint8_t {
    empty = 0,
    lunge = 1,
    sprint = 2,
    harden = 3,
    stalk = 4,
    fly = 5,
    roar = 6,
    dropTail = 8,
    charge = 9,
    burrow = 10,
    agility = 11,
    stomp = 12,
    spit = 13,
    poison = 14,
    saberToothed = 15,
    suddenStrike = 16,
    herbivore = 17,
    frenzy = 18,
    leap = 19,
    pacify = 20,
    biteShield = 21,
    reversedAgility = 30,
    crittersLunge = 31,
    crittersSprint = 32,
    crittersStalk = 33,
    crittersFly = 34,
    crittersBurrow = 35,
    crittersSpit = 36,
    crittersLeap = 37,
};

}  // namespace Vornak::Common::Input
