/*
 * Blends the pair of states that the base class's Step has chosen and writes the result to two
 * places: the pose goes to the scene object, the rest to the output. Continuous fields follow t,
 * while discrete ones switch as a set past the middle. The render time that selects the pair comes
 * from one of two peer clocks.
 */
#include "game/net/transform/PlayerInterpolator.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"
#include "game/frame/helpers/IntegerBlend.h"

#include <algorithm>
#include <cmath>

namespace Vornak::Network {

namespace {

void Place(engine::Transform& transform, engine::Vector2 position, float rotation) {
    transform.SetPosition(engine::Vector3(position.x, position.y, 0.0f));
    transform.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, rotation));
}

void TakeDiscrete(PlayerInterpolationOutput& output, const Common::Input::NetworkTransformData& state) {
    output.animState = state.animState;
    output.skin = state.skin;
    output.hasCrown = state.hasCrown;
    output.dangerType = state.dangerType;
}

}  // namespace

// The floor step brings the difference into one positive turn, and anything over half a turn
// becomes negative: 350 to 10 gives -340, then 20; 10 to 350 gives 340, then -20. Exactly half a
// turn stays +180.
float PlayerInterpolator::RotationDelta(float from, float to) {
    float d = to - from;
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

bool PlayerInterpolator::InternalStep(PlayerInterpolationOutput& output, bool isEnabled, float t) {
    if (!isEnabled) {
        const Common::Input::NetworkTransformData& newest = Buffer()->At(Buffer()->Count() - 1).data;
        Place(transform(), newest.position.Value(), newest.rotation.Value());
        output.mass = newest.mass;
        output.speed = newest.speed.Value();
        output.opacity = newest.opacity.Value();
        TakeDiscrete(output, newest);
        return true;
    }
    const Common::Input::NetworkTransformData& from = _fromState.data;
    const Common::Input::NetworkTransformData& to = _toState.data;
    const float c = engine::Mathf::Clamp01(t);
    const engine::Vector2 start = from.position.Value();
    const float startRotation = from.rotation.Value();
    Place(transform(), start + (to.position.Value() - start) * c,
          startRotation + RotationDelta(startRotation, to.rotation.Value()) * c + angleDelta);
    output.mass = Helpers::IntegerBlend(from.mass, to.mass, t);
    output.speed = from.speed.Value() + c * (to.speed.Value() - from.speed.Value());
    output.opacity = from.opacity.Value() + c * (to.opacity.Value() - from.opacity.Value());
    // These fields are not blended: they change together once t passes 0.5, and at exactly 0.5 the
    // older state still holds.
    TakeDiscrete(output, t > 0.5f ? to : from);
    return true;
}

std::int32_t PlayerInterpolator::GetInterpolationTime() {
    const Common::IClientPeer& peer = Peer();
    // Changing this switch during playback can move the render time back; FindNewStates then takes
    // no new pair until the render time has caught up with its last successful lookup.
    if (!useCustomParams) return peer.MainInterpolationTime();
    return DravEngine::Network::Collections::StampBefore(peer.IdealInterpolationTime(), customInterpolationTime);
}

void PlayerInterpolator::Reset() { Interpolator::Reset(); }

}  // namespace Vornak::Network
