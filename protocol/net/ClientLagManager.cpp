/*
 * Limits a lag counter in whole milliseconds and eases it toward 0 in repeated ProcessLag calls.
 */
#include "protocol/net/ClientLagManager.h"

#include "engine/math/Mathf.h"

namespace Vornak::Common {

ClientLagManager::ClientLagManager(std::int32_t maxAccumulatedLag, float maxLagProcessSpeed, float lagSmoothTime)
    : _maxAccumulatedLag(maxAccumulatedLag), _maxLagProcessSpeed(maxLagProcessSpeed), _lagSmoothTime(lagSmoothTime) {}

void ClientLagManager::SetAccumulatedLag(std::int32_t value) {
    if (value > _maxAccumulatedLag) {
        _accumulatedLag = _maxAccumulatedLag;
    } else if (value <= 0) {
        _accumulatedLag = 0;
    } else {
        _accumulatedLag = value;
    }
}

void ClientLagManager::ProcessLag(std::int32_t dt) {
    const float current = static_cast<float>(_accumulatedLag) / 1000.0f;
    const float smoothTime = _lagSmoothTime / 1000.0f;
    const float deltaTime = static_cast<float>(dt) / 1000.0f;
    // SmoothDamp updates _currLagProcessSpeed by reference, so the easing speed carries over to
    // the next call.
    const float eased =
        engine::Mathf::SmoothDamp(current, 0.0f, _currLagProcessSpeed, smoothTime, _maxLagProcessSpeed, deltaTime);
    // Rounding down lets the lag reach 0: 0.0004 s left is 0.4 ms and becomes 0.
    SetAccumulatedLag(engine::Mathf::FloorToInt(eased * 1000.0f));
}

}  // namespace Vornak::Common
