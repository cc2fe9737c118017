#pragma once
// The form in which the JSON configuration texts give 2D sizes, scales and
// offsets: an object with "x" and "y". Never travels in messages.

#include <string>

#include "base/FieldTable.h"
#include "engine/math/Vector2.h"

namespace Vornak::Common::Serialization {

struct SerializableVector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr operator engine::Vector2() const { return {x, y}; }  // NOLINT: implicit by design

    // "[x, y]".
    std::string ToString() const;

    friend bool operator==(const SerializableVector2&, const SerializableVector2&) = default;
};

VORNAK_FIELDS(SerializableVector2, x, y)

}  // namespace Vornak::Common::Serialization
