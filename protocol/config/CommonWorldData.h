#pragma once
// The shared world configuration ("/world").

#include "base/FieldTable.h"
#include "protocol/config/SerializableVector2.h"

namespace Vornak::Common::Config {

struct CommonWorldData {
    // Width and height of the world rectangle, which is centred on the origin.
    Serialization::SerializableVector2 worldSize;

    friend bool operator==(const CommonWorldData&, const CommonWorldData&) = default;
};

VORNAK_FIELDS(CommonWorldData, worldSize)

}  // namespace Vornak::Common::Config
