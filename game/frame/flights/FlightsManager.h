#pragma once
// The game's throttled way to ask the remote configuration ("flights") for
// fresh data: a start-up step whose requests are passed on to the flights
// feature only when forced or when more whole seconds than the configured
// interval (SharedAppConfig's QxInternalConfig.FlightsRequestInterval, else
// 1800) have passed since the last one passed on. The scene binds the
// requests to events; the outcome comes back through the feature's events,
// which ConfigManagerComponent handles. The last request's date lives in
// memory only, so a run's first request always goes out. A clock set back
// holds requests until the interval has passed again from the stored date.

#include "base/DateTime.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/flights/FlightsFeature.h"
#include "game/frame/startup/GameInitialization.h"

#include <cstdint>
#include <optional>

namespace Vornak::Flights {

class FlightsManagerComponent : public GameInitialization {
public:
    static constexpr std::int32_t DEFAULT_FLIGHTS_REQUEST_INTERVAL_SECONDS = 1800;
    static constexpr const char* kNoFeatureText = "The flights manager has no flights feature.";

    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::Flights; }
    // Registers with FlightsManager and ends at once.
    engine::Routine Initialize() override;

    bool ShouldRequestFlightData() const;
    void RequestFlightData(bool forceRequest);
    // Asks for that flight (debug builds only, as the feature has it).
    void RequestFlightData(std::int32_t flightNumber, bool forceRequest);

    const std::optional<base::DateTime>& FlightsRequestDate() const { return _FlightsRequestDate; }

    engine::Ref<Quellix::Flights::FlightsFeature> _FlightsFeature;

private:
    std::int32_t FlightsRequestInterval() const;
    // Stamps the request and gives the feature, or none when the request is not passed on.
    Quellix::Flights::FlightsFeature* PassOn(bool forceRequest);

    std::optional<base::DateTime> _FlightsRequestDate;
};

class FlightsManager {
public:
    FlightsManager() = delete;

    // None before a component's step has run, and once it is gone.
    static FlightsManagerComponent* Manager();
    static void SetManager(FlightsManagerComponent* manager);
};

}  // namespace Vornak::Flights
