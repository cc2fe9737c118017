#pragma once
// The sounds of the game's sound table. The values reach scene data (the
// table's rows and the ids its callers keep).

#include <cstdint>

#include "base/FieldTable.h"

namespace DravEngine::Sound {

enum class SoundIDs : std::int32_t {
    none = -1,
    mainMenu1 = 0,
    mainMenu2 = 1,
    game1 = 20,
    game2 = 21,
    burrow = 100,
    unburrow = 101,
    charge = 110,
    fly = 120,
    lunge = 130,
    pacification = 140,
    pacificated = 141,
    roar = 150,
    stomp = 160,
    spit = 170,
    spitPuddle = 171,
    bumpObject = 300,
    bumpVornak = 301,
    eaten = 320,
    vornakEaten = 321,
    bite = 340,
    bitten = 341,
    uiClick = 500,
    gameOver = 520,
    levelUp = 521,
    reward = 522,
    topOne = 540,
    topTen = 541,
};

VORNAK_ENUM_NAMES(SoundIDs, none, mainMenu1, mainMenu2, game1, game2, burrow, unburrow, charge, fly, lunge,
                  pacification, pacificated, roar, stomp, spit, spitPuddle, bumpObject, bumpVornak, eaten, vornakEaten,
                  bite, bitten, uiClick, gameOver, levelUp, reward, topOne, topTen)

// What a sound is asked to do (SetSoundState, the end of a fade).
enum class SoundState : std::int32_t {
    current = -1,  // leave it as it is
    stop = 0,
    pause = 1,
    play = 2,
    fading = 3,
};

VORNAK_ENUM_NAMES(SoundState, current, stop, pause, play, fading)

}  // namespace DravEngine::Sound
