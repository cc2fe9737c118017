/*
 * Adapts the Photon library's peer to the game's client peer interface. Calls go down to the
 * PhotonPeer base, with the application name and send options filled in here. The library's
 * callbacks come back through InternalListener, which turns them into this peer's events.
 */
#include "game/net/photon/PhotonClientPeer.h"

#include "game/net/clock/ServerTimeSynchronizer.h"

#include <utility>

namespace Vornak::PhotonAdapter {

using Library::StatusCode;

// The PhotonPeer base is built before _listener, so its constructor may keep the reference but
// must not call through it. The default clocks capture this, so the peer must stay at one address
// while they are in use.
PhotonClientPeer::PhotonClientPeer(Library::ConnectionProtocol protocol, std::string applicationName,
                                   std::int32_t interpolationDelay, float pingMultiplier,
                                   std::int32_t maxAccumulatedLag, float maxLagProcessSpeed, float lagSmoothTime)
    : PhotonPeer(_listener, protocol),
      _listener(*this),
      _lagManager(maxAccumulatedLag, maxLagProcessSpeed, lagSmoothTime),
      _interpolationDelay(interpolationDelay),
      _pingMultiplier(pingMultiplier),
      _applicationName(std::move(applicationName)) {
    // Until the session gives its clocks: the library's connection time.
    _localMsTimestampDelegate = [this] { return ConnectionTime(); };
    _realMsTimestampDelegate = [this] { return ConnectionTime(); };
}

void PhotonClientPeer::SetLocalMsTimestampDelegate(Common::IntegerMillisecondsDelegate clock) {
    _localMsTimestampDelegate = std::move(clock);
}

void PhotonClientPeer::SetRealMsTimestampDelegate(Common::IntegerMillisecondsDelegate clock) {
    _realMsTimestampDelegate = std::move(clock);
}

std::int32_t PhotonClientPeer::IdealInterpolationTime() const {
    return DWebSockets::InterpolationTimes::Ideal(ServerTimeInMilliSeconds(), _pingMultiplier, RoundTripTime(),
                                                  AccumulatedLag());
}

// Builds on the ideal time, so ping and accumulated lag count here too, next to the configured
// delay.
std::int32_t PhotonClientPeer::MainInterpolationTime() const {
    return DWebSockets::InterpolationTimes::Main(IdealInterpolationTime(), _interpolationDelay);
}

void PhotonClientPeer::Connect(const std::string& serverAddress) {
    PhotonPeer::Connect(serverAddress, _applicationName);
}

void PhotonClientPeer::Disconnect() {
    const Library::PeerStateValue state = PeerState();
    // Just these two states are skipped, so a call while still connecting does reach the library.
    if (state == Library::PeerStateValue::Disconnecting || state == Library::PeerStateValue::Disconnected) return;
    PhotonPeer::Disconnect();
}

void PhotonClientPeer::OpCustom(std::uint8_t customOpCode,
                                std::shared_ptr<DWebSockets::Serialization::ParameterTable> customOpParameters,
                                std::uint8_t channelId) {
    // A null table goes out as this one empty table, shared by all calls and never changed.
    static const DWebSockets::Serialization::ParameterTable none;
    PhotonPeer::OpCustom(customOpCode, customOpParameters ? *customOpParameters : none, true, channelId, false);
}

void PhotonClientPeer::InternalListener::DebugReturn(Library::DebugLevel, const std::string& message) {
    _owner._onDebugMessage.Invoke(message);
}

// The table arrives by reference, so it is copied: the response shares ownership of its own table,
// which a handler may keep after the callback returns.
void PhotonClientPeer::InternalListener::OnOperationResponse(
    std::uint8_t operationCode, const DWebSockets::Serialization::ParameterTable& parameters) {
    _owner._onOperationResponse.Invoke(Common::OperationResponse(
        operationCode, std::make_shared<DWebSockets::Serialization::ParameterTable>(parameters)));
}

void PhotonClientPeer::InternalListener::OnEvent(std::uint8_t eventCode,
                                                 const DWebSockets::Serialization::ParameterTable& parameters) {
    _owner._onReceiveEvent.Invoke(
        Common::OperationResponse(eventCode, std::make_shared<DWebSockets::Serialization::ParameterTable>(parameters)));
}

void PhotonClientPeer::InternalListener::OnStatusChanged(StatusCode statusCode) {
    switch (statusCode) {
        case StatusCode::ExceptionOnConnect: _owner._onFailedConnect.Invoke(); return;
        // 1000 is the web-socket code for a normal closure, given here because the library's
        // status carries no close code of its own.
        case StatusCode::Disconnect: _owner._onDisconnect.Invoke(1000); return;
        case StatusCode::TimeoutDisconnect: _owner._onDisconnect.Invoke(4002); return;
        default: return;
    }
}

}  // namespace Vornak::PhotonAdapter
