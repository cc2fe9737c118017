#pragma once
// A load balancer asked over web sockets: every request is a connection of
// its own ("wss://" or "ws://", the host, the port), run as a routine on the
// owning component, that sends one fixed frame and ends with the reply:
//  - ping: 03 00 00 00 00; the reply's arrival, on the socket's thread, gives
//    the ping (tick count at arrival minus tick count at sending), posted to
//    the level's main-thread queue when one is bound;
//  - get-server: 00 01 00 02 01; the reply (ServerGetResponse) names the server.
//
// Every request ends: the connect has a limit of 30 s, and the reply must
// come within `requestTimeoutSeconds` of sending. The socket is closed after
// any reply and at the limit, and every request reports exactly once: -1 or
// ("NONE", 0) when nothing usable came. When the owning component goes, its
// requests' sockets close and none of their callbacks runs any more.

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/net/balancers/IServerLoadBalancer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace DWebSockets {
class WebSocket;
}

namespace Vornak::Network {

class ServerLoadBalancer final : public IServerLoadBalancer {
public:
    static constexpr int kConnectTimeoutSeconds = 30;

    ServerLoadBalancer(engine::Engine& engine, std::string url, bool isSecure, std::int32_t port,
                       engine::Component& routineObject, float requestTimeoutSeconds);
    ~ServerLoadBalancer() override;

    const std::string& Url() const override { return _url; }
    bool IsSecure() const { return _isSecure; }
    std::int32_t Port() const { return _port; }

    void GetPing(OnPingGet onPingGetCallback, LevelQueue dispatcher) override;
    void GetServer(OnServerGet onServerGetCallback) override;

private:
    struct Callbacks {
        std::function<void(DWebSockets::WebSocket&)> connected;
        std::function<void(DWebSockets::WebSocket&, const std::vector<std::uint8_t>&)> message;
        // On the socket's thread.
        std::function<void(DWebSockets::WebSocket&, const std::vector<std::uint8_t>&)> messageThreaded;
        std::function<void()> ended;
    };

    engine::Routine Connect(Callbacks callbacks);
    void Send(DWebSockets::WebSocket& socket, const std::vector<std::uint8_t>& frame, const char* warning);
    // Keeps a socket whose close is under way until it ends.
    void Retire(std::unique_ptr<DWebSockets::WebSocket> socket);
    std::string Address() const;
    void Warning(const std::string& text) const;

    engine::Engine& _engine;
    const std::string _url;
    const bool _isSecure;
    const std::int32_t _port;
    engine::Ref<engine::Component> _routineObject;
    const float _requestTimeoutSeconds;
    std::vector<std::unique_ptr<DWebSockets::WebSocket>> _closingSockets;
};

}  // namespace Vornak::Network
