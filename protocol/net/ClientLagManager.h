#pragma once
// A peer's accumulated display lag: grown by the network client through the
// setter while its interpolators run out of states, eased back to 0 here.

#include <cstdint>

namespace Vornak::Common {

class ClientLagManager {
public:
    // maxLagProcessSpeed in seconds of lag per second; lagSmoothTime in ms.
    ClientLagManager(std::int32_t maxAccumulatedLag, float maxLagProcessSpeed, float lagSmoothTime);

    std::int32_t AccumulatedLag() const { return _accumulatedLag; }
    // Clamped to 0 up to the maximum.
    void SetAccumulatedLag(std::int32_t value);

    // Eases the lag toward 0 over dt ms with the engine's critically damped
    // smoothing: about the smoothing time to arrive, never faster than the
    // maximum speed, never below 0.
    void ProcessLag(std::int32_t dt);

private:
    std::int32_t _maxAccumulatedLag;
    std::int32_t _accumulatedLag = 0;
    float _maxLagProcessSpeed;
    float _lagSmoothTime;
    float _currLagProcessSpeed = 0.0f;
};

}  // namespace Vornak::Common
