/*
 * Runs one match connection from address to shutdown. Start builds the peer, hooks its events and
 * lends it two clocks; Connect opens the connection, and the confirmation restarts the real clock,
 * tells the message manager and starts the coroutine that raises OnConnect. Update stores both
 * clocks each frame for the timestamp getters to read. A close, a time-out or a failed connect
 * disables the component before raising its event. Connect, Disconnect and the sending of
 * connection data do nothing until Start has made a peer.
 */
#include "game/net/session/NetworkManager.h"

#include "engine/application/ApplicationState.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "game/net/messages/MessageManager.h"
#include "game/net/session/ProtocolFactory.h"
#include "protocol/net/ClientSendManager.h"
#include "protocol/net/OperationCodes.h"

#include <utility>

namespace Vornak::Network {

namespace {

constexpr const char* kLocalTestingHost = "localhost";
constexpr const char* kLocalTestingPort = "9090";
constexpr std::int32_t kConnectionDataPoolSize = 0;
constexpr std::int32_t kConnectionDataLeaseMs = 1500;

using Common::Codes::OperationCodes;

}  // namespace

// Compares text only and resolves no names. The match is exact, so "LOCALHOST" is not loopback and
// gets the secure scheme.
bool NetworkManager::IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    // 127.0.0.0/8 written as a dotted address.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

std::string NetworkManager::ServerAddress(bool isSecure, bool isLocalTesting, const std::string& serverName,
                                          std::int32_t serverPort) {
    const std::string host = isLocalTesting ? kLocalTestingHost : serverName;
    const std::string port = isLocalTesting ? kLocalTestingPort : std::to_string(serverPort);
    const bool secure = isSecure || !IsLoopbackHost(host);
    return std::string(secure ? "wss://" : "ws://") + host + ":" + port;
}

std::int64_t NetworkManager::MonotonicMilliseconds() const {
    // Dividing the frequency first gives the ticks in one millisecond and avoids multiplying a
    // large timestamp by 1000.
    return _engine->clock().StopwatchTimestamp() / (engine::ClockService::kStopwatchFrequency / 1000);
}

// Without this origin the real clock would show the engine clock's raw value until the
// confirmation.
void NetworkManager::Awake() { _realConnectionOriginMs = MonotonicMilliseconds(); }

void NetworkManager::Start() {
    _engine->application().SetRunInBackground(true);
    if (!protocolFactory) {
        _engine->log().Write(engine::LogType::Error, engine::LogOption::None,
                             "The network session has no protocol factory.");
        return;
    }
    _peer = protocolFactory->CreateAndInitialize(interpolationDelayMs, interpolationPingMultiplier, maxAccumulatedLag,
                                                 maxLagProcessSpeed, lagSmoothTime);
    Common::IClientPeer& peer = *_peer;
    // Each entry refers to an event inside the peer, so the list has to be run and cleared while
    // _peer is still held.
    const auto keep = [this](auto& event, base::EventToken token) {
        _unsubscribe.push_back([&event, token] { event.Remove(token); });
    };
    keep(peer.OnDebugMessage(), peer.OnDebugMessage().Add([this](const std::string& text) { Log(text); }));
    keep(peer.OnDisconnect(), peer.OnDisconnect().Add([this](std::uint16_t code) { OnGeneralDisconnect(code); }));
    keep(peer.OnTimeoutDisconnect(), peer.OnTimeoutDisconnect().Add([this] { OnTimeoutDisconnect(); }));
    keep(peer.OnReceiveEvent(), peer.OnReceiveEvent().Add([this](const Common::OperationResponse& response) {
        if (messageManager) messageManager->OnEvent(response);
    }));
    keep(peer.OnOperationResponse(), peer.OnOperationResponse().Add([this](const Common::OperationResponse& response) {
        OnOperationResponse(response);
    }));
    keep(peer.OnFailedConnect(), peer.OnFailedConnect().Add([this] { OnConnectionFail(); }));
    peer.SetLocalMsTimestampDelegate([this] { return GetConnectionTimestamp(); });
    peer.SetRealMsTimestampDelegate([this] { return GetRealConnectionTimestamp(); });
}

void NetworkManager::Update() {
    const std::int64_t now = MonotonicMilliseconds();
    if (sumFrameTimesForRealClock) {
        const float frameTime = _engine->clock().unscaledDeltaTime();
        // The fraction is dropped, not carried over: a frame of 0.0166 s adds 16.
        _realConnectionTimeMs.fetch_add(static_cast<std::int64_t>(frameTime * 1000.0f), std::memory_order_acq_rel);
    } else {
        // Computed afresh from the origin each frame, so rounding never adds up.
        _realConnectionTimeMs.store(now - _realConnectionOriginMs, std::memory_order_release);
    }
    _connectionTimeMs.store(now, std::memory_order_release);
    if (!OnPingChanged.Empty() && _peer) OnPingChanged(_peer->RoundTripTime());
}

// The cast through unsigned keeps the low 32 bits and lets the value wrap: a counter of 2147483648
// reads as -2147483648. Compare two timestamps by their difference, not by which is larger.
std::int32_t NetworkManager::GetConnectionTimestamp() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(_connectionTimeMs.load(std::memory_order_acquire)));
}

std::int32_t NetworkManager::GetRealConnectionTimestamp() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(_realConnectionTimeMs.load(std::memory_order_acquire)));
}

void NetworkManager::Connect(const std::string& serverName, std::int32_t serverPort, bool isActiveConnection) {
    if (!_peer) return;
    const std::string address = ServerAddress(isSecure, isLocalTesting, serverName, serverPort);
    // Set before connecting, so the new connection starts with the interval chosen for it.
    _peer->SetTimePingInterval(isActiveConnection ? activePingIntervalMs : passivePingIntervalMs);
    _peer->Connect(address);
}

void NetworkManager::SendActiveConnectionData(const std::optional<std::string>& nickname,
                                              const std::optional<std::string>& adminID,
                                              const std::optional<std::string>& authToken, bool spawnPlayer,
                                              bool willStartLevel3) {
    if (!_peer) return;
    // The clock below captures this copy of the engine pointer instead of the session, so it does
    // not depend on the session's lifetime.
    engine::Engine* const engine = _engine;
    Common::ClientSendManager sender(0, _peer, kConnectionDataPoolSize, kConnectionDataLeaseMs,
                                     [engine] { return engine->clock().TickCount(); });
    sender.SendConnectionData(nickname, adminID, authToken, spawnPlayer, willStartLevel3);
}

void NetworkManager::Disconnect() {
    if (_peer) _peer->Disconnect();
}

void NetworkManager::OnOperationResponse(const Common::OperationResponse& response) {
    // A code without a case of its own, known or not, falls through to the message manager along
    // with the peer to answer on.
    switch (static_cast<OperationCodes>(response.OperationCode)) {
        case OperationCodes::authenticated:
            Log("Successfully authenticated");
            OnAuthenticate();
            return;
        case OperationCodes::clientConnected: OnConnectConfirmationReceive(); return;
        default:
            if (messageManager) messageManager->OnOperationResponse(response, _peer);
    }
}

// A second confirmation would restart the clock of sent requests and send the
// connection data again: it is logged and ignored.
void NetworkManager::OnConnectConfirmationReceive() {
    if (_confirmed) {
        _engine->log().Write(engine::LogType::Warning, engine::LogOption::None,
                             "A second connection confirmation was ignored");
        return;
    }
    // Nothing sets this back to false, so one component serves one confirmed connection; a new one
    // needs a new component.
    _confirmed = true;
    // The origin and the stored value both change before the message manager is told. Otherwise a
    // timestamp read in its OnConnect would still count from Awake, as the stored value changes
    // only here and in Update.
    _realConnectionOriginMs = MonotonicMilliseconds();
    _realConnectionTimeMs.store(0, std::memory_order_release);
    if (messageManager) messageManager->OnConnect(_peer);
    StartCoroutine(EstablishingConnection());
    Log("Confirmation received");
}

// Checks once a frame until the peer leaves the connecting state. If the connection was lost
// meanwhile, it ends without raising OnConnect; the loss is reported through the disconnect
// handlers.
engine::Routine NetworkManager::EstablishingConnection() {
    while (_peer->IsConnecting()) co_yield nullptr;
    if (_peer->IsConnected() && !OnConnect.Empty()) {
        OnConnect();
        Log("Connected to the server");
    }
}

// The message manager hears of the close first, and listeners of OnDisconnect run last, when the
// component is already disabled.
void NetworkManager::OnGeneralDisconnect(std::uint16_t code) {
    if (messageManager) messageManager->OnDisconnect();
    SetEnabled(false);
    OnDisconnect();
    Log("Disconnected from the server. Reason code: " + std::to_string(code));
}

// Takes the same steps as OnGeneralDisconnect, but the event brings no code to log.
void NetworkManager::OnTimeoutDisconnect() {
    if (messageManager) messageManager->OnDisconnect();
    SetEnabled(false);
    OnDisconnect();
    Log("Timeout disconnect");
}

// The message manager is not told, since it hears of a connection only at the confirmation.
void NetworkManager::OnConnectionFail() {
    SetEnabled(false);
    OnFailedToConnect();
    Log("Failed to connect");
}

void NetworkManager::Log(const std::string& text) const {
    _engine->log().Write(engine::LogType::Log, engine::LogOption::None, text);
}

// The peer outlives the session while send managers hold it: it is shut down
// here (its loop stopped, its socket closed, queued hand-offs silenced).
void NetworkManager::OnDestroy() {
    // The coroutine reads the peer, so it stops first. Disconnect comes before the unsubscribing,
    // so a close event raised during that call is still handled, while one delivered later no
    // longer reaches this object.
    StopAllCoroutines();
    Disconnect();
    for (const auto& unsubscribe : _unsubscribe) unsubscribe();
    _unsubscribe.clear();
    if (_peer && protocolFactory) protocolFactory->ReleasePeer(*_peer);
}

}  // namespace Vornak::Network
