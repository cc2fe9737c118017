/*
 * Keeps the peer's connection state and a queue of statuses and debug texts. The socket and the
 * peer's own methods only add to the queue; Service empties it and calls the listener. A caller
 * therefore learns the outcome of Connect or Disconnect through the listener at a later Service,
 * although PeerState may already have changed.
 */
#include "game/net/photon/RealtimeLibraryPeer.h"

#include "engine/time/Time.h"
#include "game/net/websocket/TickCount.h"

#include <utility>

namespace Vornak::PhotonAdapter::Library {

void IPhotonSocket::EnqueueDebugReturn(DebugLevel level, std::string message) {
    _peer.EnqueueDebugReturn(level, std::move(message));
}

// The socket's state changes at once, the peer's only when Service delivers the status.
void IPhotonSocket::HandleException(StatusCode statusCode) {
    SetSocketState(State::Disconnected);
    _peer.EnqueueStatusCallback(statusCode);
}

// Levels compare as numbers: with DebugOut at Error (1), asking for Info (3) gives false, and at
// All (5) it gives true.
bool IPhotonSocket::ReportsAt(DebugLevel level) const {
    return static_cast<std::uint8_t>(_peer.DebugOut) >= static_cast<std::uint8_t>(level);
}

PhotonPeer::PhotonPeer(IPhotonPeerListener& listener, ConnectionProtocol protocol)
    : _listener(listener), _protocol(protocol) {}

PhotonPeer::~PhotonPeer() {
    // Dispose can still queue a debug text, so it has to run while the queue exists: _callbacks is
    // declared after _socket and is destroyed before it.
    if (_socket) _socket->Dispose();
}

bool PhotonPeer::Connect(const std::string& serverAddress, const std::string& /*applicationName*/) {
    // A call refused here queues no status, unlike a connect that fails below.
    if (_peerState != PeerStateValue::Disconnected) return false;
    _connectStart = engine::Time::tickCount();
    _peerState = PeerStateValue::Connecting;
    _socket = _socketImplementation ? _socketImplementation(*this) : nullptr;
    if (_socket) {
        _socket->_serverAddress = serverAddress;
        if (_socket->Connect()) return true;
    }
    _peerState = PeerStateValue::Disconnected;
    EnqueueStatusCallback(StatusCode::ExceptionOnConnect);
    return false;
}

void PhotonPeer::Disconnect() {
    if (_peerState == PeerStateValue::Disconnected || _peerState == PeerStateValue::Disconnecting) return;
    _peerState = PeerStateValue::Disconnecting;
    if (_socket) _socket->Disconnect();
    // With the state already Disconnected, a repeated call returns early and queues no second
    // status.
    _peerState = PeerStateValue::Disconnected;
    EnqueueStatusCallback(StatusCode::Disconnect);
}

void PhotonPeer::Service() {
    // Callbacks queued while these run wait for the next call.
    std::deque<std::variant<Status, Debug>> due;
    due.swap(_callbacks);
    for (const auto& callback : due) {
        if (const auto* status = std::get_if<Status>(&callback)) {
            // These end the connection, so the state is set before the listener is told.
            // ExceptionOnConnect is not among them because Connect resets the state itself before
            // queueing it.
            if (status->code == StatusCode::Disconnect || status->code == StatusCode::TimeoutDisconnect ||
                status->code == StatusCode::Exception) {
                _peerState = PeerStateValue::Disconnected;
            }
            _listener.OnStatusChanged(status->code);
        } else {
            const auto& debug = std::get<Debug>(callback);
            _listener.DebugReturn(debug.level, debug.message);
        }
    }
}

bool PhotonPeer::OpCustom(std::uint8_t, const DWebSockets::Serialization::ParameterTable&, bool, std::uint8_t, bool) {
    return _peerState == PeerStateValue::Connected;
}

std::int32_t PhotonPeer::ConnectionTime() const {
    return DWebSockets::TicksBetween(_connectStart, engine::Time::tickCount());
}

void PhotonPeer::EnqueueStatusCallback(StatusCode statusCode) { _callbacks.emplace_back(Status{statusCode}); }

void PhotonPeer::EnqueueDebugReturn(DebugLevel level, std::string message) {
    _callbacks.emplace_back(Debug{level, std::move(message)});
}

}  // namespace Vornak::PhotonAdapter::Library
