#pragma once
// The player's discrete input keys (InputManager::KeyEvent). Declared at
// namespace scope so that the event bus can carry it before the input
// managers exist; they name it as their nested KeyEvent. The values reach
// scene data; the first three are also ability slot indexes.

#include "base/FieldTable.h"

#include <cstdint>

namespace Vornak::Nested::InputManager {

enum class KeyEvent : std::int32_t {
    firstAbilityUse = 0,
    secondAbilityUse = 1,
    thirdAbilityUse = 2,
    chat = 20,
};

VORNAK_ENUM_NAMES(KeyEvent, firstAbilityUse, secondAbilityUse, thirdAbilityUse, chat)

}  // namespace Vornak::Nested::InputManager
