#pragma once
// One load balancer: a host asked over short web-socket connections of its
// own for its ping and for a game server.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace DravEngine::Threading {
class DispatchGate;
}

namespace Vornak::Network {

// The server name that means a balancer has no server.
inline constexpr std::string_view NO_SERVER_NAME = "NONE";

class IServerLoadBalancer {
public:
    // The measured ping in ms, or -1 when the balancer was not reached or did not answer.
    using OnPingGet = std::function<void(std::int32_t ping)>;
    // The server's host and port, or ("NONE", 0) when the balancer named none.
    using OnServerGet = std::function<void(const std::string& address, std::int32_t port)>;
    // The level's main-thread queue at the moment of asking (any thread); none when no level is
    // bound.
    using LevelQueue = std::function<std::shared_ptr<DravEngine::Threading::DispatchGate>()>;

    virtual ~IServerLoadBalancer() = default;

    virtual const std::string& Url() const = 0;
    // Each call reports exactly once, on the main thread.
    virtual void GetPing(OnPingGet onPingGetCallback, LevelQueue dispatcher) = 0;
    virtual void GetServer(OnServerGet onServerGetCallback) = 0;
};

}  // namespace Vornak::Network
