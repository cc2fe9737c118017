#pragma once
// The estimate of the game server's clock for the in-house peer: a fixed
// offset between the server clock and the local clock, measured once per
// connection with a timestamp fetch, and a smoothed round-trip time measured
// with numbered pings. The interpolation times follow from them
// (InterpolationTimes below).
//
// Milliseconds are signed 32-bit counts that wrap: every sum and difference
// is taken modulo 2^32.
//
// Threads: the pings and the fetch (Begin/End) run on the receive loop's
// thread, the smoothing and every reading on the main thread. The offset and
// the round-trip target cross between them as single atomic values; the ping
// table and the fetch start belong to the loop's thread, the smoothed value
// to the main thread.

#include "engine/routine/Routine.h"
#include "protocol/net/IntegerMillisecondsDelegate.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {
class ClockService;
}

namespace DWebSockets {

class ServerTimeSynchronizer {
public:
    static constexpr float kInitialRoundTripTime = 300.0f;

    // `stopwatch`: whole milliseconds of a monotonic clock (the receive loop's thread reads it).
    ServerTimeSynchronizer(float roundTripTimeSmooth, Vornak::Common::IntegerMillisecondsDelegate stopwatch);

    // The id of the next ping, from 0, wrapping after 255; its start replaces
    // that of the ping that had the id 256 pings before.
    std::uint8_t BeginPing();
    // The round-trip target becomes the time since that ping started; an id
    // never sent changes nothing. A repeated echo measures again from the same start.
    void EndPing(std::uint8_t pingPacketId);
    void BeginTimestampFetch();
    // ServerTimeDelta = serverTimestamp + (time since the fetch) / 2 - localTimestamp.
    void EndTimestampFetch(std::int32_t serverTimestamp, std::int32_t localTimestamp);

    // One frame of smoothing: the smoothed value closes the share
    // clamp(unscaledDeltaTime x smoothing, 0, 1) of its gap to the target.
    void UpdateRoundTripTime(float unscaledDeltaTime);
    // Smoothing once a frame, for as long as the routine runs.
    engine::Routine RoundTripTimeUpdating(const engine::ClockService& clock);

    // The smoothed round trip, fraction dropped.
    std::int32_t RoundTripTime() const { return static_cast<std::int32_t>(_roundTripTime); }
    float SmoothedRoundTripTime() const { return _roundTripTime; }
    float TargetRoundTripTime() const { return _targetRoundTripTime.load(std::memory_order_acquire); }

    std::int32_t ServerTimeDelta() const { return _serverTimeDelta.load(std::memory_order_acquire); }
    void SetServerTimeDelta(std::int32_t delta) { _serverTimeDelta.store(delta, std::memory_order_release); }

private:
    Vornak::Common::IntegerMillisecondsDelegate _timer;
    std::array<std::optional<std::int32_t>, 256> _pingPacketsStartTimestamp{};
    std::int32_t _timestampFetchStartTimestamp = 0;
    float _roundTripTime = kInitialRoundTripTime;
    std::atomic<float> _targetRoundTripTime{kInitialRoundTripTime};
    float _roundTripTimeSmooth;
    std::uint8_t _lastPingPacketId = 255;
    std::atomic<std::int32_t> _serverTimeDelta{0};
};

// The clock readings of a peer, from its local clock and its estimate.
namespace InterpolationTimes {

// local + delta, wrapping.
std::int32_t ServerTime(std::int32_t localTime, std::int32_t serverTimeDelta);
// round(pingMultiplier x roundTripTime): the product in single precision,
// rounded to the nearest integer in double precision, halves to the even neighbour.
std::int32_t RoundTripShare(float pingMultiplier, std::int32_t roundTripTime);
// serverTime - RoundTripShare - accumulatedLag, wrapping.
std::int32_t Ideal(std::int32_t serverTime, float pingMultiplier, std::int32_t roundTripTime,
                   std::int32_t accumulatedLag);
// ideal - interpolationDelay, wrapping.
std::int32_t Main(std::int32_t idealTime, std::int32_t interpolationDelay);

}  // namespace InterpolationTimes

}  // namespace DWebSockets
