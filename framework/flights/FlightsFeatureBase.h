#pragma once
// What the two remote-configuration features share: at Init the static
// client is made with the feature's service and asked for data, and asked
// again at every return to the foreground; its outcomes are raised as the
// feature's asset events, the dictionary in a new ObjectVariable, the
// failure text in a new StringVariable. The subscriptions end with the asset.

#include "base/Event.h"
#include "engine/json/Node.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/app/Feature.h"
#include "framework/flights/Flights.h"
#include "framework/networking/Service.h"
#include "framework/observing/GameEvent.h"

#include <string>

namespace Quellix::Flights {

class FlightsFeatureBase : public Feature, public IFeatureResume {
public:
    engine::Ref<Service> GetFlightData;
    // Empty: the application's own name (or the client's fixed one).
    std::string OverridenAppName;
    engine::Ref<GameEvent> FlightsRequestCompleteEvent;
    engine::Ref<GameEvent> FlightsRequestFailedEvent;

    IFeature& Init(IContext& context) override;
    void OnResume() override;
    // Nothing while the feature is disabled.
    virtual void RequestServerData() = 0;
    // The live flight, enabled or not.
    virtual void RequestLiveFlight() = 0;

protected:
    virtual FlightsFacade& Facade() const = 0;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void OnFlightsRequestComplete(const engine::json::Node& response);
    void OnFlightsRequestFailed(const std::string& error);

    base::EventToken completeToken_;
    base::EventToken failedToken_;
};
VORNAK_FIELD_TABLE(FlightsFeatureBase, VORNAK_BASE(Feature), VORNAK_FIELD(GetFlightData),
                   VORNAK_FIELD(OverridenAppName), VORNAK_FIELD(FlightsRequestCompleteEvent),
                   VORNAK_FIELD(FlightsRequestFailedEvent))

}  // namespace Quellix::Flights
