/*
 * Sets up the balancer search for a scene and passes the public calls on to it. The template fills
 * the component's settings from a JSON resource, and Awake turns them into a
 * ServerLoadBalancersManagerImpl with one balancer per host. Settings therefore have to be in
 * place before Awake, as later changes do not reach balancers already made.
 */
#include "game/net/balancers/ServerLoadBalancersManager.h"

#include "base/Exceptions.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"
#include "game/frame/global/GameController.h"
#include "game/net/balancers/ServerLoadBalancer.h"

#include <utility>

namespace Vornak::Network {

void ServerLoadBalancersManager::RegisterTemplate(engine::ResourceStore& resources) {
    resources.RegisterTemplate(std::string(TEMPLATE_NAME), [&resources](engine::GameObject& root) {
        ServerLoadBalancersManager& manager = root.AddComponent<ServerLoadBalancersManager>();
        const engine::Ref<engine::TextAsset> values = resources.Load<engine::TextAsset>(VALUES_PATH);
        // Without the resource the component stays on the object with its defaults. Its host list
        // is then empty, so a ping round has nobody to ask.
        if (!values) {
            engine::Debug::LogError("The load-balancer settings '" + std::string(VALUES_PATH) + "' were not found.");
            return;
        }
        engine::json::JsonUtility::FromJsonOverwrite(values->text(), manager);
    });
}

ServerLoadBalancersManager::ServerLoadBalancersManager() = default;
ServerLoadBalancersManager::~ServerLoadBalancersManager() = default;

// Has to run before Awake, which dereferences this pointer.
void ServerLoadBalancersManager::BindServices(engine::Engine& engine) { _engine = &engine; }

void ServerLoadBalancersManager::Awake() {
    // The queue is taken when a result is posted, from the level bound then.
    const Global::GameController* const controller = Global::GameController::FindInstance();
    // The controller is looked up once, but its queue is asked for on each call. When there is no
    // controller the queue is none, and a ping is then reported by the end of its request.
    IServerLoadBalancer::LevelQueue levelQueue =
        [controller]() -> std::shared_ptr<DravEngine::Threading::DispatchGate> {
        return controller != nullptr ? controller->LevelQueue() : nullptr;
    };
    _impl = std::make_unique<ServerLoadBalancersManagerImpl>(*_engine, *this, std::move(levelQueue));
    // Each balancer gets this component as the owner of its routines, which is why
    // StopAllCoroutines in OnDestroy ends the balancers' requests along with the search itself.
    for (const std::string& host : _loadBalancerUrls) {
        _impl->AddLoadBalancer(
            std::make_shared<ServerLoadBalancer>(*_engine, host, _isSecure, _port, *this, _requestTimeoutSeconds));
    }
}

void ServerLoadBalancersManager::OnDestroy() { StopAllCoroutines(); }

// The public calls go through here, so one made before Awake throws a clear error instead of
// dereferencing null.
ServerLoadBalancersManagerImpl& ServerLoadBalancersManager::Impl() const {
    if (_impl == nullptr) {
        throw base::InvalidOperationException("The load-balancer manager is used before it was created (Awake).");
    }
    return *_impl;
}

void ServerLoadBalancersManager::GetOptimalBalancer(ServerLoadBalancersManagerImpl::OnBalancersGet onSuccessCallback,
                                                    int maxRetriesAmount) {
    Impl().GetOptimalBalancer(std::move(onSuccessCallback), maxRetriesAmount);
}

void ServerLoadBalancersManager::GetOptimalServer(ServerLoadBalancersManagerImpl::OnServerGet onSuccessCallback,
                                                  ServerLoadBalancersManagerImpl::OnError onErrorCallback,
                                                  int maxRetriesAmount) {
    Impl().GetOptimalServer(std::move(onSuccessCallback), std::move(onErrorCallback), maxRetriesAmount);
}

std::shared_ptr<IServerLoadBalancer> ServerLoadBalancersManager::FindBalancer(std::string_view url) const {
    return Impl().FindBalancer(url);
}

}  // namespace Vornak::Network
