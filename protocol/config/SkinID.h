/*
 * Fixes the byte values of skins and body colours and registers their names for the name-based
 * texts.
 */
#pragma once
// Skin and body-colour identifiers; both travel as single bytes.

#include <cstdint>

#include "base/FieldTable.h"

namespace Vornak::Common::Config {

// 0 has no name.
enum class SkinID : std::uint8_t {
    piggy = 1,
    bear = 2,
    panda = 3,
    foxy = 4,
    doggy = 5,
    eleph = 6,
    racoon = 7,
    birdy = 8,
    cow = 9,
    tiger = 10,
    tigerWhite = 11,
};

VORNAK_ENUM_NAMES(SkinID, piggy, bear, panda, foxy, doggy, eleph, racoon, birdy, cow, tiger, tigerWhite)

enum class SkinColorID : std::uint8_t {
    // White is 0, so a zeroed colour means white, not none; a zeroed SkinID matches no member.
    white = 0,
    blue = 1,
    yellow = 2,
    red = 3,
    orange = 4,
    brown = 5,
    green = 6,
    grey = 7,
    lilac = 8,
    none = 255,
};

VORNAK_ENUM_NAMES(SkinColorID, white, blue, yellow, red, orange, brown, green, grey, lilac, none)

}  // namespace Vornak::Common::Config
