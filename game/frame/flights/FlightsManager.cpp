/*
 * Decides whether a request for flight data reaches the feature and remembers when the last one
 * was let through. Both RequestFlightData overloads go through PassOn, which checks the interval,
 * stamps the date and hands back the feature to call. FlightsManager finds the component that
 * Initialize registered, through a reference kept per engine.
 */
#include "game/frame/flights/FlightsManager.h"

#include "base/TimeSpan.h"
#include "engine/log/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>

namespace Vornak::Flights {
namespace {

struct RegisteredManager {
    engine::Ref<FlightsManagerComponent> manager;
};

base::DateTime UtcNow() { return engine::Engine::Current().clock().UtcNow(); }

}  // namespace

engine::Routine FlightsManagerComponent::Initialize() {
    FlightsManager::SetManager(this);
    co_return;
}

std::int32_t FlightsManagerComponent::FlightsRequestInterval() const {
    engine::Ref<Config::SharedAppConfig> config;
    // Read at each check, so a changed configuration takes effect without a restart.
    return Config::SharedAppConfig::TryGetLocalConfig(config) ? config->QxInternalConfig.FlightsRequestInterval
                                                              : DEFAULT_FLIGHTS_REQUEST_INTERVAL_SECONDS;
}

bool FlightsManagerComponent::ShouldRequestFlightData() const {
    if (!_FlightsRequestDate) return true;
    // Whole seconds, truncated toward zero; negative once the clock was set back.
    const std::int64_t elapsed = (UtcNow() - *_FlightsRequestDate).Ticks() / base::TimeSpan::TicksPerSecond;
    // Strictly greater: with an interval of 1800, 1800.9 seconds truncate to 1800 and are refused,
    // while 1801 pass.
    return elapsed > FlightsRequestInterval();
}

Quellix::Flights::FlightsFeature* FlightsManagerComponent::PassOn(bool forceRequest) {
    if (!forceRequest && !ShouldRequestFlightData()) return nullptr;
    // A forced request is stamped too, so it restarts the wait for unforced ones. The stamp comes
    // before the feature check, so unforced calls without a feature log the error once per
    // interval rather than every time.
    _FlightsRequestDate = UtcNow();
    if (!_FlightsFeature) engine::Debug::LogError(kNoFeatureText, this);
    return _FlightsFeature.get();
}

void FlightsManagerComponent::RequestFlightData(bool forceRequest) {
    if (Quellix::Flights::FlightsFeature* feature = PassOn(forceRequest)) feature->RequestServerData();
}

void FlightsManagerComponent::RequestFlightData(std::int32_t flightNumber, bool forceRequest) {
    if (Quellix::Flights::FlightsFeature* feature = PassOn(forceRequest))
        feature->RequestServerDataOverride(flightNumber);
}

FlightsManagerComponent* FlightsManager::Manager() {
    // Find does not create the holder, so asking before registration gives null.
    const RegisteredManager* registered = Global::EngineScoped<RegisteredManager>::Find();
    return registered != nullptr ? registered->manager.get() : nullptr;
}

void FlightsManager::SetManager(FlightsManagerComponent* manager) {
    Global::EngineScoped<RegisteredManager>::GetOrMake([] { return std::make_unique<RegisteredManager>(); }).manager =
        engine::Ref<FlightsManagerComponent>(manager);
}

}  // namespace Vornak::Flights
