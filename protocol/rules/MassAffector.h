#pragma once
// Mass to body scale and camera size, computed the same way on client and
// server so both agree on every creature's size.

#include <cstdint>

#include "engine/math/Vector2.h"

namespace Vornak::Common::Miscellaneous {

class MassAffector {
public:
    MassAffector() = delete;

    // scale = maxScale x t, where t = clamp01((m / maxMass)^0.25) for the mass
    // m rounded down to a multiple of step and raised to at least minMass;
    // cameraSize lies t of the way from minCameraSize to maxCameraSize.
    // minScale is accepted but does not enter the result.
    static void AffectParams(int32_t mass, int32_t step, int32_t minMass, int32_t maxMass, engine::Vector2 minScale,
                             engine::Vector2 maxScale, float minCameraSize, float maxCameraSize, engine::Vector2& scale,
                             float& cameraSize);

    static void AffectParamsInternal(int32_t mass, int32_t step, int32_t minMass, int32_t maxMass,
                                     engine::Vector2 minScale, engine::Vector2 maxScale, engine::Vector2& scale,
                                     float& t);
};

}  // namespace Vornak::Common::Miscellaneous
