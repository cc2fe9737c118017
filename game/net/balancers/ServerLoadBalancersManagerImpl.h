#pragma once
// The load-balancer logic of the menu scene, run as routines on the owning
// component:
//  - a ping round pings every balancer at once, waits for every answer, sorts
//    the balancers by ping and keeps the reachable ones; with none reachable
//    it runs again, up to the number of retries. The hosts of the last
//    finished round are kept for the whole process;
//  - a server search asks the balancers of the last round one at a time, in
//    ping order, until one names a server; a pass where every one says "NONE"
//    starts again from the first, up to the number of retries.
// Main thread.

#include "engine/routine/Routine.h"
#include "game/net/balancers/IServerLoadBalancer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class Engine;
}  // namespace engine

namespace Vornak::Network {

class ServerLoadBalancersManagerImpl {
public:
    struct LoadBalancerData {
        std::shared_ptr<IServerLoadBalancer> loadBalancer;
        // None: not measured yet; -1: unreachable.
        std::optional<std::int32_t> ping;
    };
    using OnBalancersGet = std::function<void(const std::vector<std::shared_ptr<IServerLoadBalancer>>& balancers)>;
    using OnServerGet = IServerLoadBalancer::OnServerGet;
    using OnError = std::function<void(const std::string& error)>;

    ServerLoadBalancersManagerImpl(engine::Engine& engine, engine::Component& routineObject,
                                   IServerLoadBalancer::LevelQueue ambitThreadDispatcher);

    void AddLoadBalancer(std::shared_ptr<IServerLoadBalancer> loadBalancer);

    // Starts a ping round; the reachable balancers in ping order (maybe none)
    // go to `onSuccessCallback`. Throws base::InvalidOperationException
    // "Operation is already running" while a round runs.
    void GetOptimalBalancer(OnBalancersGet onSuccessCallback, int maxRetriesAmount);
    // Starts a server search over the balancers of the last finished round
    // (after the round that runs, if one does).
    void GetOptimalServer(OnServerGet onSuccessCallback, OnError onErrorCallback, int maxRetriesAmount);
    // The first balancer whose host is `url` exactly, or none.
    std::shared_ptr<IServerLoadBalancer> FindBalancer(std::string_view url) const;

    bool IsWaiting() const { return _isWaiting; }
    const std::vector<LoadBalancerData>& LoadBalancers() const { return _loadBalancers; }

    // The hosts of the reachable balancers of the process's last finished round, in ping order.
    static const std::optional<std::vector<std::string>>& PrevLoadBalancersUrls();
    // For tests: as before the first round.
    static void ClearPrevLoadBalancersUrls();

private:
    engine::Routine PingAllBalancersAndWait(OnBalancersGet onSuccessCallback, int maxRetriesAmount, int currentRetry);
    engine::Routine SearchOptimalServer(OnServerGet onSuccessCallback, OnError onErrorCallback, int maxRetriesAmount);
    void Log(const std::string& text) const;

    engine::Engine& _engine;
    engine::Component& _routineObject;
    IServerLoadBalancer::LevelQueue _ambitThreadDispatcher;
    std::vector<LoadBalancerData> _loadBalancers;
    bool _isWaiting = false;
};

}  // namespace Vornak::Network
