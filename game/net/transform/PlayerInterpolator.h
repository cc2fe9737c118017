#pragma once
// Plays back creatures and critters: position and rotation go straight to the
// component's own scene object (rotation the shorter way round, plus
// angleDelta); mass, speed, opacity and the discrete fields go to the output.
// The render time trails IdealInterpolationTime by customInterpolationTime
// while useCustomParams is on (the player's own creature), else it is
// MainInterpolationTime.

#include "game/net/transform/Interpolator.h"
#include "protocol/config/SkinID.h"
#include "protocol/records/NetworkTransformData.h"

#include <cstdint>

namespace Vornak::Network {

struct PlayerInterpolationOutput {
    std::int32_t mass = 0;
    float speed = 0.0f;
    float opacity = 0.0f;
    Common::Input::NetworkTransformData::AnimationState animState{};
    Common::Config::SkinID skin{};
    bool hasCrown = false;
    Common::Input::NetworkTransformData::DangerType dangerType{};

    friend bool operator==(const PlayerInterpolationOutput&, const PlayerInterpolationOutput&) = default;
};

class PlayerInterpolator : public DravEngine::Network::Transform::Interpolator<Common::Input::NetworkTransformData,
                                                                               PlayerInterpolationOutput> {
public:
    using PlayerInterpolationOutput = Network::PlayerInterpolationOutput;

    std::int32_t customInterpolationTime = 100;
    bool useCustomParams = true;
    float angleDelta = 0.0f;  // degrees added to every blended rotation

    // The shorter turn from `from` to `to`, in -180..180 degrees.
    static float RotationDelta(float from, float to);

protected:
    bool InternalStep(PlayerInterpolationOutput& output, bool isEnabled, float t) override;
    std::int32_t GetInterpolationTime() override;
    void Reset() override;
};

}  // namespace Vornak::Network
