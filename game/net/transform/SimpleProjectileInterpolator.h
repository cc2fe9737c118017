/*
 * Binds the generic playback to projectile records: the base class's Step finds the pair of
 * states, and this class only says when to render and how to blend.
 */
#pragma once
// Plays back a projectile (spit, bomb) 100 ms behind IdealInterpolationTime
// (by default): its position only.

#include "engine/math/Vector2.h"
#include "game/net/transform/Interpolator.h"
#include "protocol/records/SimpleProjectileTransformData.h"

#include <cstdint>

namespace Vornak::Network {

struct SimpleProjectileInterpolationOutput {
    engine::Vector2 position;

    friend bool operator==(const SimpleProjectileInterpolationOutput&,
                           const SimpleProjectileInterpolationOutput&) = default;
};

class SimpleProjectileInterpolator
    : public DravEngine::Network::Transform::Interpolator<Common::Input::SimpleProjectileTransformData,
                                                          SimpleProjectileInterpolationOutput> {
public:
    using SimpleProjectileInterpolationOutput = Network::SimpleProjectileInterpolationOutput;

    // Milliseconds, read anew at each lookup: an ideal time of 5000 renders 4900. Raising it
    // during playback sets the render time back, and no new pair is taken until it catches up.
    std::int32_t interpolationTime = 100;

protected:
    bool InternalStep(SimpleProjectileInterpolationOutput& output, bool isEnabled, float t) override;
    std::int32_t GetInterpolationTime() override;
};

}  // namespace Vornak::Network
