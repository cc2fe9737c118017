#pragma once
// One stat's part of a modifier: an add on the base value, a fraction for
// the buff multiplier (only positive values count) and one for the debuff
// multiplier (only negative values count). A modifier set maps stats to
// their parts; configuration records of abilities, skins and projectiles
// hold such sets, written as a JSON object keyed by stat member names:
//
//   {"maxSpeed": {"mulBuff": 0.5}, "acceleration_immune": {"add": 1}}
//
// Missing parts are 0. An unknown stat, a part that is not a number, and a
// number that is not finite or does not fit a float are errors naming the
// stat (StatModifierSetJson.h).

#include <cstdint>

#include "base/Dictionary.h"
#include "base/EnumFlags.h"
#include "base/FieldTable.h"

namespace Vornak::Game::SinglePlayer {

struct StatModifier {
    float add = 0.0f;
    float mulBuff = 0.0f;
    float mulDebuff = 0.0f;

    constexpr StatModifier() = default;
    constexpr StatModifier(float add, float mulBuff, float mulDebuff)
        : add(add), mulBuff(mulBuff), mulDebuff(mulDebuff) {}

    friend bool operator==(const StatModifier&, const StatModifier&) = default;
};

VORNAK_FIELDS(StatModifier, add, mulBuff, mulDebuff)

// Iterates in insertion order: a set's stats are recomputed in that order.
template <class T>
using StatModifierSet = base::Dictionary<T, StatModifier>;

enum class StatModifierFlags : std::int32_t {
    unblockable = 1,
    buff = 2,
    debuff = 4,
};
VORNAK_FLAG_OPERATORS(StatModifierFlags)
VORNAK_ENUM_NAMES(StatModifierFlags, unblockable, buff, debuff)

}  // namespace Vornak::Game::SinglePlayer

#include "game/sim/stats/StatModifierSetJson.h"
