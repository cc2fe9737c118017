#pragma once
// Creation of a networked object: which object, of what kind, when, whose,
// and where it spawns. 16 bytes.

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "protocol/ids/ObjectTypeID.h"
#include "protocol/records/compression/CompressedFloat.h"
#include "protocol/records/compression/CompressedVector2.h"

namespace Vornak::Common::Input {

struct InstantiateData {
    int16_t objectID = 0;
    Codes::ObjectTypeID objectTypeID = Codes::ObjectTypeID::none;
    int32_t timestamp = 0;  // milliseconds
    bool belongsToPlayer = false;
    Compression::CompressedVector2 startPosition;  // setting position
    Compression::CompressedFloat startRotation;    // setting rotation, degrees

    InstantiateData() : InstantiateData(0, Codes::ObjectTypeID::none, 0, false, {0.0f, 0.0f}, 0.0f) {}
    InstantiateData(int16_t objectID, Codes::ObjectTypeID objectTypeID, int32_t timestamp, bool belongsToPlayer,
                    engine::Vector2 startPosition, float startRotation);

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const InstantiateData&, const InstantiateData&) = default;
};

}  // namespace Vornak::Common::Input
