#pragma once
// The menu scene's component that finds a game server through the load
// balancers listed in its settings (scene data; the game's are authored in
// assets/Network/ServerLoadBalancersManager.json, read by the template of
// the same name). On creation it makes one ServerLoadBalancer per host; the
// logic is ServerLoadBalancersManagerImpl's, run as routines here. Ping
// results reach the main thread through the queue of the level bound to
// GameController at the moment they arrive. Destroying the component stops
// its requests: their sockets close and none of their callbacks runs.
//
//   manager.GetOptimalBalancer([](const auto& reachable) { ... }, 5);
//   manager.GetOptimalServer([](const std::string& host, std::int32_t port) { ... },
//                            [](const std::string& error) { ... }, 5);

#include "base/FieldTable.h"
#include "engine/object/Component.h"
#include "game/net/balancers/ServerLoadBalancersManagerImpl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ResourceStore;
}

namespace Vornak::Network {

class ServerLoadBalancersManager : public engine::Component {
public:
    static constexpr std::string_view NO_SERVER_NAME = Network::NO_SERVER_NAME;
    static constexpr std::string_view TEMPLATE_NAME = "ServerLoadBalancersManager";
    // The template's settings: a text resource in the engine JSON utility's dialect.
    static constexpr std::string_view VALUES_PATH = "Network/ServerLoadBalancersManager";

    // The template TEMPLATE_NAME: an object with this component, its settings read from
    // VALUES_PATH.
    static void RegisterTemplate(engine::ResourceStore& resources);

    ServerLoadBalancersManager();
    ~ServerLoadBalancersManager() override;

    void GetOptimalBalancer(ServerLoadBalancersManagerImpl::OnBalancersGet onSuccessCallback, int maxRetriesAmount);
    void GetOptimalServer(ServerLoadBalancersManagerImpl::OnServerGet onSuccessCallback,
                          ServerLoadBalancersManagerImpl::OnError onErrorCallback, int maxRetriesAmount);
    std::shared_ptr<IServerLoadBalancer> FindBalancer(std::string_view url) const;

    // Settings, read when the component is created.
    const std::vector<std::string>& LoadBalancerUrls() const { return _loadBalancerUrls; }
    void SetLoadBalancerUrls(std::vector<std::string> urls) { _loadBalancerUrls = std::move(urls); }
    std::int32_t Port() const { return _port; }
    void SetPort(std::int32_t port) { _port = port; }
    bool IsSecure() const { return _isSecure; }
    void SetIsSecure(bool secure) { _isSecure = secure; }
    float RequestTimeoutSeconds() const { return _requestTimeoutSeconds; }
    void SetRequestTimeoutSeconds(float seconds) { _requestTimeoutSeconds = seconds; }

protected:
    void BindServices(engine::Engine& engine) override;
    void Awake() override;
    void OnDestroy() override;

private:
    ServerLoadBalancersManagerImpl& Impl() const;

    // Host names of the balancers, without scheme or port.
    std::vector<std::string> _loadBalancerUrls;
    std::int32_t _port = 9091;
    bool _isSecure = true;
    // How long a balancer may take to answer a request once it is sent.
    float _requestTimeoutSeconds = 5.0f;

    engine::Engine* _engine = nullptr;
    std::unique_ptr<ServerLoadBalancersManagerImpl> _impl;

    VORNAK_FRIEND_FIELD_TABLE(ServerLoadBalancersManager, VORNAK_PRIVATE_FIELD(_loadBalancerUrls),
                              VORNAK_PRIVATE_FIELD(_port), VORNAK_PRIVATE_FIELD(_isSecure),
                              VORNAK_PRIVATE_FIELD(_requestTimeoutSeconds))
};

}  // namespace Vornak::Network
