#pragma once
// The creature events passed to abilities (TriggerEvent). A listener looks
// at its parameters' count itself and ignores an event whose count differs;
// a creature parameter that is none counts as absent.

#include <cstdint>

#include "base/FieldTable.h"

namespace Vornak::Game::SinglePlayer {

enum class AbilityEvents : std::int32_t {
    onBite = 0,                   // the bitten creature
    onBeforeBite = 1,             // the creature about to be bitten
    onBeforeBitten = 2,           // one parameter
    onBitten = 3,                 // one parameter
    onFruitGather = 4,            // none looked at
    onMouthTouch = 5,             // the other creature (raised on contact with it)
    onMouthNonBiteAreaTouch = 6,  // raised and heard by nobody
    onSuddenStrikeBite = 7,       // the bitten creature (raised by the sudden strike)
};
VORNAK_ENUM_NAMES(AbilityEvents, onBite, onBeforeBite, onBeforeBitten, onBitten, onFruitGather, onMouthTouch,
                  onMouthNonBiteAreaTouch, onSuddenStrikeBite)

}  // namespace Vornak::Game::SinglePlayer
