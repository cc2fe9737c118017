/*
 * Supplies the base class's playback with a straight-line blend of two projectile positions and
 * with the render time that picks them.
 */
#include "game/net/transform/SimpleProjectileInterpolator.h"

namespace Vornak::Network {

bool SimpleProjectileInterpolator::InternalStep(SimpleProjectileInterpolationOutput& output, bool isEnabled, float t) {
    if (!isEnabled) {
        // Step asks for the unblended state only while the buffer holds at least one, so the index
        // does not fall to -1.
        output.position = Buffer()->At(Buffer()->Count() - 1).data.position.Value();
        return true;
    }
    const engine::Vector2 start = _fromState.data.position.Value();
    output.position = start + (_toState.data.position.Value() - start) * engine::Mathf::Clamp01(t);
    return true;
}

std::int32_t SimpleProjectileInterpolator::GetInterpolationTime() {
    return DravEngine::Network::Collections::StampBefore(Peer().IdealInterpolationTime(), interpolationTime);
}

}  // namespace Vornak::Network
