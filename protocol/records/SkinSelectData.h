/*
 * Wraps one enumerated byte that starts as closed and compares by value.
 */
#pragma once
// One skin's state for the player. 1 byte.

#include <cstdint>
#include <string>

#include "base/FieldTable.h"

namespace Vornak::Common::Input {

struct SkinSelectData {
    enum class State : uint8_t { closed = 0, selected = 1, opened = 2 };

    State state = State::closed;

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const SkinSelectData&, const SkinSelectData&) = default;
};

// The names are repeated by hand, so a new State enumerator has to be added here as well.
VORNAK_ENUM_NAMES(SkinSelectData::State, closed, selected, opened)

}  // namespace Vornak::Common::Input
