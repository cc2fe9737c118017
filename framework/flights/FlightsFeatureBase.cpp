/*
 * Ties a feature asset to its static client. Init sets up the client, subscribes to its outcomes
 * and sends the first request; the handlers then wrap each outcome in a variable object and raise
 * the matching asset event.
 */
#include "framework/flights/FlightsFeatureBase.h"

#include "framework/ambit/Log.h"
#include "framework/observing/Variables.h"

namespace Quellix::Flights {

IFeature& FlightsFeatureBase::Init(IContext&) {
    FlightsFacade& facade = Facade();
    facade.Init(GetFlightData);
    // Removes the tokens of an earlier Init, or a second one would deliver each outcome twice.
    Unsubscribe();
    completeToken_ =
        facade.RequestComplete.Add([this](const engine::json::Node& response) { OnFlightsRequestComplete(response); });
    failedToken_ = facade.RequestFailed.Add([this](const std::string& error) { OnFlightsRequestFailed(error); });
    // Must follow the subscriptions: a request can fail at once, for example without a service,
    // and nobody would hear it.
    RequestServerData();
    return *this;
}

void FlightsFeatureBase::OnResume() {
    Log::Verbose(ToString(), "Requesting server data.");
    RequestServerData();
}

void FlightsFeatureBase::OnDestroy() { Unsubscribe(); }

void FlightsFeatureBase::Unsubscribe() {
    FlightsFacade& facade = Facade();
    facade.RequestComplete.Remove(completeToken_);
    facade.RequestFailed.Remove(failedToken_);
    completeToken_ = {};
    failedToken_ = {};
}

void FlightsFeatureBase::OnFlightsRequestComplete(const engine::json::Node& response) {
    const engine::Ref<ObjectVariable> variable = engine::ScriptableObject::CreateInstance<ObjectVariable>();
    variable->Value = response;
    // The event is optional; without one the reply ends here.
    if (FlightsRequestCompleteEvent) FlightsRequestCompleteEvent->Raise(variable.get());
}

void FlightsFeatureBase::OnFlightsRequestFailed(const std::string& error) {
    const engine::Ref<StringVariable> variable = engine::ScriptableObject::CreateInstance<StringVariable>();
    variable->Value = error;
    if (FlightsRequestFailedEvent) FlightsRequestFailedEvent->Raise(variable.get());
}

}  // namespace Quellix::Flights
