/*
 * Turns a mass into a body scale and a camera size through one shared factor t, which
 * AffectParamsInternal derives and AffectParams reuses for the camera.
 */
#include "protocol/rules/MassAffector.h"

#include "engine/math/Mathf.h"

namespace Vornak::Common::Miscellaneous {

using engine::Mathf;

void MassAffector::AffectParams(int32_t mass, int32_t step, int32_t minMass, int32_t maxMass, engine::Vector2 minScale,
                                engine::Vector2 maxScale, float minCameraSize, float maxCameraSize,
                                engine::Vector2& scale, float& cameraSize) {
    float t = 0.0f;
    AffectParamsInternal(mass, step, minMass, maxMass, minScale, maxScale, scale, t);
    cameraSize = (maxCameraSize - minCameraSize) * Mathf::Clamp01(t) + minCameraSize;
}

void MassAffector::AffectParamsInternal(int32_t mass, int32_t step, int32_t minMass, int32_t maxMass,
                                        engine::Vector2 /*minScale*/, engine::Vector2 maxScale, engine::Vector2& scale,
                                        float& t) {
    const float steps = static_cast<float>(mass) / static_cast<float>(step);
    // A zero step gives an infinite or NaN quotient; whatever integer it
    // becomes, times 0 is 0. The product wraps as the 32-bit original does.
    int32_t m = static_cast<int32_t>(static_cast<uint32_t>(Mathf::FloorToInt(steps)) * static_cast<uint32_t>(step));
    // Raised after the rounding, so minMass need not be a multiple of step: mass 57 with step 10
    // becomes 50, and minMass 55 then makes it 55.
    if (m < minMass) m = minMass;
    // The fourth root rises steeply for small masses and flattens later: 625 of 10000 is 0.0625,
    // whose root 0.5 already gives half of maxScale.
    t = Mathf::Clamp01(Mathf::Pow(static_cast<float>(m) / static_cast<float>(maxMass), 0.25f));
    scale = engine::Vector2(maxScale.x * t, maxScale.y * t);
}

}  // namespace Vornak::Common::Miscellaneous
