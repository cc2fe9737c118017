#pragma once
// The scene component of a match that owns the connection to the game
// server. At start it has the scene's ProtocolFactory build the peer,
// subscribes to it and hands it two millisecond clocks; it builds the
// server's address and connects, sends the connection data, handles the
// confirmation (254) and the authentication (253) itself and passes every
// other operation and every event to the MessageManager. It never
// reconnects: after a failed connect or a close it disables itself, and the
// match reloads the scene, which builds a new session and a new peer.
//
// The two clocks move once a frame, on the main thread, and are read by the
// peer's loop thread: both are atomic.
// - local: the engine's monotonic clock in whole ms (arbitrary origin);
// - real connection: ms since the confirmation (before it: since the
//   component was made), from one monotonic reading a frame. Summing each
//   frame's time truncated to whole ms instead (sumFrameTimesForRealClock)
//   runs about 4 % slow at 60 frames a second; kept behind the setting, off.
//
// The address is "ws://" or "wss://", the host, ":" and the port, with no
// path. A host other than loopback always gets "wss://": the connection data
// carry the player's token. isSecure chooses for loopback hosts only.

#include "base/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "protocol/net/IClientPeer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Vornak::Network {

class MessageManager;
class ProtocolFactory;

class NetworkManager : public engine::Component {
public:
    engine::Ref<ProtocolFactory> protocolFactory;
    engine::Ref<MessageManager> messageManager;
    bool isSecure = false;
    std::int32_t interpolationDelayMs = 50;
    float interpolationPingMultiplier = 0.5f;
    std::int32_t maxAccumulatedLag = 2500;
    float maxLagProcessSpeed = 3.0f;
    std::int32_t lagSmoothTime = 250;
    std::int32_t activePingIntervalMs = 1000;
    std::int32_t passivePingIntervalMs = 2000;
    bool isLocalTesting = true;
    bool sumFrameTimesForRealClock = false;

    base::Event<std::int32_t> OnPingChanged;
    base::Event<> OnConnect;
    base::Event<> OnAuthenticate;
    base::Event<> OnFailedToConnect;
    base::Event<> OnDisconnect;

    // The peer built at start; none before.
    const std::shared_ptr<Common::IClientPeer>& Peer() const { return _peer; }

    void Connect(const std::string& serverName, std::int32_t serverPort, bool isActiveConnection);
    void SendActiveConnectionData(const std::optional<std::string>& nickname, const std::optional<std::string>& adminID,
                                  const std::optional<std::string>& authToken, bool spawnPlayer, bool willStartLevel3);
    void Disconnect();

    // Any thread: the low 32 bits of the counters.
    std::int32_t GetConnectionTimestamp() const;
    std::int32_t GetRealConnectionTimestamp() const;

    // The address Connect uses.
    static std::string ServerAddress(bool isSecure, bool isLocalTesting, const std::string& serverName,
                                     std::int32_t serverPort);
    static bool IsLoopbackHost(const std::string& host);

protected:
    void BindServices(engine::Engine& engine) override { _engine = &engine; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnOperationResponse(const Common::OperationResponse& response);
    void OnConnectConfirmationReceive();
    engine::Routine EstablishingConnection();
    void OnGeneralDisconnect(std::uint16_t code);
    void OnTimeoutDisconnect();
    void OnConnectionFail();
    void Log(const std::string& text) const;
    std::int64_t MonotonicMilliseconds() const;

    engine::Engine* _engine = nullptr;
    std::shared_ptr<Common::IClientPeer> _peer;
    std::vector<std::function<void()>> _unsubscribe;
    std::atomic<std::int64_t> _realConnectionTimeMs{0};
    std::atomic<std::int64_t> _connectionTimeMs{0};
    // Monotonic ms the real connection clock counts from.
    std::int64_t _realConnectionOriginMs = 0;
    bool _confirmed = false;
};

}  // namespace Vornak::Network
