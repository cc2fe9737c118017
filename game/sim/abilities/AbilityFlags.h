#pragma once
// What an ability blocks while it acts (AbilitiesManager::AbilityFlags): the
// manager's flags are the OR of the flags of its acting abilities, and an
// ability is unavailable while they share a bit with its own flags or with
// blockEverything (bit 31 and every bit above it).

#include <cstdint>

#include "base/EnumFlags.h"
#include "base/FieldTable.h"

namespace Vornak::Game::SinglePlayer {

enum class AbilityFlags : std::int64_t {
    free = 0,
    opacityDependent = 1,
    invincibilityDependent = 2,
    blockEverything = -2147483648LL,
};
VORNAK_FLAG_OPERATORS(AbilityFlags)
VORNAK_ENUM_NAMES(AbilityFlags, free, opacityDependent, invincibilityDependent, blockEverything)

}  // namespace Vornak::Game::SinglePlayer
