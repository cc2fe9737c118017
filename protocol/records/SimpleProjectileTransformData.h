#pragma once
// The state of a projectile (spit, bomb): its position only, 6 bytes.

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "protocol/records/compression/CompressedVector2.h"

namespace Vornak::Common::Input {

struct SimpleProjectileTransformData {
    Compression::CompressedVector2 position;  // setting position

    SimpleProjectileTransformData() : SimpleProjectileTransformData(engine::Vector2{0.0f, 0.0f}) {}
    explicit SimpleProjectileTransformData(engine::Vector2 startPosition);

    int32_t GetSizeInBytes() const;

    std::string ToString() const;

    friend bool operator==(const SimpleProjectileTransformData&, const SimpleProjectileTransformData&) = default;
};

}  // namespace Vornak::Common::Input
