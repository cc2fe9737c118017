/*
 * Gives the base class's playback its two marker-specific parts: the render time by which Step
 * looks a pair up, and the straight-line blend that turns the pair into an output.
 */
#include "game/net/transform/MapMarkerInterpolator.h"

namespace Vornak::Network {

bool MapMarkerInterpolator::InternalStep(MapMarkerInterpolationOutput& output, bool isEnabled, float t) {
    if (!isEnabled) {
        const Common::Input::MapObjectData& newest = Buffer()->At(Buffer()->Count() - 1).data;
        output.position = newest.position.Value();
        output.isMine = newest.isMine;
        output.isImmediately = newest.isImmediately;
        return true;
    }
    const Common::Input::MapObjectData& from = _fromState.data;
    const Common::Input::MapObjectData& to = _toState.data;
    const engine::Vector2 start = from.position.Value();
    output.position = start + (to.position.Value() - start) * engine::Mathf::Clamp01(t);
    // At t = 0.99 both flags still come from the older state; they switch when t reaches about 1,
    // the same test that ends the pair in Step.
    const Common::Input::MapObjectData& flags = engine::Mathf::Approximately(1.0f, t) ? to : from;
    output.isMine = flags.isMine;
    output.isImmediately = flags.isImmediately;
    return true;
}

std::int32_t MapMarkerInterpolator::GetInterpolationTime() {
    return DravEngine::Network::Collections::StampBefore(Peer().IdealInterpolationTime(), interpolationTime);
}

}  // namespace Vornak::Network
