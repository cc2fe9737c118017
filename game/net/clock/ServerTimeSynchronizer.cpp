/*
 * Turns stopwatch readings into a round-trip time and a server clock offset, and derives playback
 * times from them. BeginPing stores a start that EndPing turns into a raw target, and the
 * per-frame routine eases the smoothed value towards it. EndTimestampFetch relies on the start
 * that BeginTimestampFetch stored just before. The InterpolationTimes functions hold no state and
 * chain through their parameters, from server time to ideal time to main time.
 */
#include "game/net/clock/ServerTimeSynchronizer.h"

#include "engine/time/ClockService.h"
#include "game/net/websocket/TickCount.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace DWebSockets {

namespace {

// Sums run on unsigned values, which wrap, because signed overflow would be undefined. 2147483647
// + 1 comes back as -2147483648.
std::int32_t Wrapped(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

ServerTimeSynchronizer::ServerTimeSynchronizer(float roundTripTimeSmooth,
                                               Vornak::Common::IntegerMillisecondsDelegate stopwatch)
    : _timer(std::move(stopwatch)), _roundTripTimeSmooth(roundTripTimeSmooth) {}

std::uint8_t ServerTimeSynchronizer::BeginPing() {
    ++_lastPingPacketId;  // wraps from 255 to 0
    _pingPacketsStartTimestamp[_lastPingPacketId] = _timer();
    return _lastPingPacketId;
}

void ServerTimeSynchronizer::EndPing(std::uint8_t pingPacketId) {
    const std::optional<std::int32_t>& start = _pingPacketsStartTimestamp[pingPacketId];
    if (!start) return;
    _targetRoundTripTime.store(static_cast<float>(TicksBetween(*start, _timer())), std::memory_order_release);
}

void ServerTimeSynchronizer::BeginTimestampFetch() { _timestampFetchStartTimestamp = _timer(); }

void ServerTimeSynchronizer::EndTimestampFetch(std::int32_t serverTimestamp, std::int32_t localTimestamp) {
    // The server is taken to have read its clock halfway through the exchange. With a start at
    // 1000, an end and local time of 1080 and a server stamp of 50000, half is 40 and the delta
    // 48960.
    const std::int32_t halfRoundTrip = TicksBetween(_timestampFetchStartTimestamp, _timer()) / 2;
    SetServerTimeDelta(Wrapped(static_cast<std::uint32_t>(serverTimestamp) + static_cast<std::uint32_t>(halfRoundTrip) -
                               static_cast<std::uint32_t>(localTimestamp)));
}

void ServerTimeSynchronizer::UpdateRoundTripTime(float unscaledDeltaTime) {
    // The clamp keeps a long frame from overshooting the target. Smoothing 5 over 0.02 s gives a
    // share of 0.1, so 300 moves to 280 when the target is 100.
    const float k = std::clamp(unscaledDeltaTime * _roundTripTimeSmooth, 0.0f, 1.0f);
    _roundTripTime += (TargetRoundTripTime() - _roundTripTime) * k;
}

engine::Routine ServerTimeSynchronizer::RoundTripTimeUpdating(const engine::ClockService& clock) {
    while (true) {
        UpdateRoundTripTime(clock.unscaledDeltaTime());
        co_yield nullptr;
    }
}

namespace InterpolationTimes {

std::int32_t ServerTime(std::int32_t localTime, std::int32_t serverTimeDelta) {
    return Wrapped(static_cast<std::uint32_t>(localTime) + static_cast<std::uint32_t>(serverTimeDelta));
}

std::int32_t RoundTripShare(float pingMultiplier, std::int32_t roundTripTime) {
    const float product = pingMultiplier * static_cast<float>(roundTripTime);
    const double value = static_cast<double>(product);
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    // 2.5 stays 2 and 3.5 becomes 4; negatives follow the same rule, -2.5 giving -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    return static_cast<std::int32_t>(rounded);
}

std::int32_t Ideal(std::int32_t serverTime, float pingMultiplier, std::int32_t roundTripTime,
                   std::int32_t accumulatedLag) {
    return Wrapped(static_cast<std::uint32_t>(serverTime) -
                   static_cast<std::uint32_t>(RoundTripShare(pingMultiplier, roundTripTime)) -
                   static_cast<std::uint32_t>(accumulatedLag));
}

std::int32_t Main(std::int32_t idealTime, std::int32_t interpolationDelay) {
    return Wrapped(static_cast<std::uint32_t>(idealTime) - static_cast<std::uint32_t>(interpolationDelay));
}

}  // namespace InterpolationTimes

}  // namespace DWebSockets
