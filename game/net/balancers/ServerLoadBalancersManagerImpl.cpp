/*
 * Finds a server in two steps. A ping round sorts the balancers by ping and stores the reachable
 * urls, fastest first, in a list kept for the whole process; a server search then asks the
 * balancers on that list in turn until one names a server. The list is the only link between the
 * steps, so a search without a stored list fails, except that it first waits for a round in
 * progress, shown by _isWaiting. Both steps are routines that check once a frame for answers
 * written by callbacks.
 */
#include "game/net/balancers/ServerLoadBalancersManagerImpl.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/log/LogService.h"
#include "engine/object/Component.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <utility>

namespace Vornak::Network {
namespace {

// One for the process: later menu loads search without a new round.
std::optional<std::vector<std::string>>& PrevUrls() {
    // None means that no round has finished since the start or the last clear; an empty list means
    // that one finished and reached nobody. A search fails in both cases.
    static std::optional<std::vector<std::string>> urls;
    return urls;
}

}  // namespace

ServerLoadBalancersManagerImpl::ServerLoadBalancersManagerImpl(engine::Engine& engine, engine::Component& routineObject,
                                                               IServerLoadBalancer::LevelQueue ambitThreadDispatcher)
    : _engine(engine), _routineObject(routineObject), _ambitThreadDispatcher(std::move(ambitThreadDispatcher)) {}

const std::optional<std::vector<std::string>>& ServerLoadBalancersManagerImpl::PrevLoadBalancersUrls() {
    return PrevUrls();
}

void ServerLoadBalancersManagerImpl::ClearPrevLoadBalancersUrls() { PrevUrls().reset(); }

void ServerLoadBalancersManagerImpl::Log(const std::string& text) const {
    _engine.log().Write(engine::LogType::Log, engine::LogOption::None, text);
}

void ServerLoadBalancersManagerImpl::AddLoadBalancer(std::shared_ptr<IServerLoadBalancer> loadBalancer) {
    // The empty ping means "not reported yet" and holds up a round. A reported -1 does not, so an
    // unreachable balancer cannot block the others.
    _loadBalancers.push_back({std::move(loadBalancer), std::nullopt});
}

std::shared_ptr<IServerLoadBalancer> ServerLoadBalancersManagerImpl::FindBalancer(std::string_view url) const {
    // The url must match exactly. Of two balancers with the same url, the first in the current
    // order is returned.
    const auto found = std::find_if(_loadBalancers.begin(), _loadBalancers.end(),
                                    [url](const LoadBalancerData& data) { return data.loadBalancer->Url() == url; });
    return found == _loadBalancers.end() ? nullptr : found->loadBalancer;
}

void ServerLoadBalancersManagerImpl::GetOptimalBalancer(OnBalancersGet onSuccessCallback, int maxRetriesAmount) {
    if (_isWaiting) throw base::InvalidOperationException("Operation is already running");
    // Set before the routine starts, so a server search begun right after this call already waits
    // for the round.
    _isWaiting = true;
    _routineObject.StartCoroutine(PingAllBalancersAndWait(std::move(onSuccessCallback), maxRetriesAmount, 1));
}

engine::Routine ServerLoadBalancersManagerImpl::PingAllBalancersAndWait(OnBalancersGet onSuccessCallback,
                                                                        int maxRetriesAmount, int currentRetry) {
    _isWaiting = true;
    if (currentRetry > 1)
        Log("Trying to ping all load balancers again. Current retry: " + std::to_string(currentRetry));
    // Each balancer reports once; the list keeps its order until every one has.
    for (std::size_t i = 0; i < _loadBalancers.size(); ++i) {
        // The callback may run before GetPing returns, as happens when a balancer's component is
        // gone.
        _loadBalancers[i].loadBalancer->GetPing(
            [this, i](std::int32_t ping) {
                LoadBalancerData& data = _loadBalancers[i];
                Log(data.loadBalancer->Url() + " ping: " + std::to_string(ping) + " ms");
                data.ping = ping;
            },
            _ambitThreadDispatcher);
    }
    // With no balancers at all this is false at once, and the round goes on with an empty list.
    while (std::any_of(_loadBalancers.begin(), _loadBalancers.end(),
                       [](const LoadBalancerData& data) { return !data.ping.has_value(); })) {
        co_await engine::NextFrame{};
    }

    // Unreachable balancers sort to the front because of their -1 and are skipped below: pings 80,
    // -1, 35 become -1, 35, 80, and reachable holds 35, 80. Equal pings keep their earlier order.
    std::stable_sort(_loadBalancers.begin(), _loadBalancers.end(),
                     [](const LoadBalancerData& a, const LoadBalancerData& b) { return *a.ping < *b.ping; });
    std::vector<std::shared_ptr<IServerLoadBalancer>> reachable;
    for (const LoadBalancerData& data : _loadBalancers) {
        if (*data.ping != -1) reachable.push_back(data.loadBalancer);
    }
    // maxRetriesAmount counts rounds, the first included: 5 allows five, and 0 or less still
    // allows one. After the last one the success callback runs even with an empty list, so callers
    // must check for that.
    if (!reachable.empty() || currentRetry >= maxRetriesAmount) {
        // The flag and the stored list are updated before the callback, so a server search started
        // from inside it finds the finished round.
        _isWaiting = false;
        std::vector<std::string> urls;
        for (const auto& balancer : reachable) urls.push_back(balancer->Url());
        PrevUrls() = std::move(urls);
        onSuccessCallback(reachable);
        co_return;
    }
    // Without this the next round would take the old -1 values as its answers and not wait.
    for (LoadBalancerData& data : _loadBalancers) data.ping.reset();
    // The retry is awaited as a nested routine; _isWaiting stays true across rounds, and the
    // innermost one calls back.
    co_await PingAllBalancersAndWait(std::move(onSuccessCallback), maxRetriesAmount, currentRetry + 1);
}

void ServerLoadBalancersManagerImpl::GetOptimalServer(OnServerGet onSuccessCallback, OnError onErrorCallback,
                                                      int maxRetriesAmount) {
    _routineObject.StartCoroutine(
        SearchOptimalServer(std::move(onSuccessCallback), std::move(onErrorCallback), maxRetriesAmount));
}

engine::Routine ServerLoadBalancersManagerImpl::SearchOptimalServer(OnServerGet onSuccessCallback,
                                                                    OnError onErrorCallback, int maxRetriesAmount) {
    int currentRetry = 1;
    while (_isWaiting) co_await engine::NextFrame{};
    // A copy, so a ping round that replaces the stored list during this search cannot change what
    // index points to.
    const std::optional<std::vector<std::string>> urls = PrevUrls();
    if (!urls || urls->empty()) {
        onErrorCallback("Cannot get an optimal server URL. No load balancers available");
        co_return;
    }
    std::size_t index = 0;
    for (;;) {
        // The stored urls can come from an earlier manager with other hosts, so a url may have no
        // balancer here; that ends the search with an error.
        const std::shared_ptr<IServerLoadBalancer> balancer = FindBalancer((*urls)[index]);
        if (balancer == nullptr) {
            onErrorCallback(base::Format("Cannot find a load balancer. Url: {0}", (*urls)[index]));
            co_return;
        }
        struct Answer {
            std::string name;
            std::int32_t port = 0;
        };
        // Shared with the callback, which may write it during GetServer or some frames later.
        const auto answer = std::make_shared<std::optional<Answer>>();
        balancer->GetServer([answer](const std::string& name, std::int32_t port) { *answer = Answer{name, port}; });
        while (!answer->has_value()) co_await engine::NextFrame{};

        const Answer& server = **answer;
        if (server.name != NO_SERVER_NAME) {
            Log("Optimal server: " + server.name + "; Port: " + std::to_string(server.port));
            onSuccessCallback(server.name, server.port);
            co_return;
        }
        // One retry is a pass over the whole list. With two urls and maxRetriesAmount 2 the
        // indexes asked are 0, 1, 0, 1, and then the error is raised.
        if (index + 1 < urls->size()) {
            ++index;
        } else if (currentRetry >= maxRetriesAmount) {
            onErrorCallback("Cannot get an optimal server URL from load balancers");
            co_return;
        } else {
            Log("Trying to get an optimal server again. Current retry: " + std::to_string(currentRetry));
            index = 0;
            ++currentRetry;
        }
    }
}

}  // namespace Vornak::Network
