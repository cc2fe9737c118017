/*
 * Connects each static facade to the client object that makes its requests, and routes that
 * client's two outcomes into the facade's events.
 */
#include "framework/flights/Flights.h"

#include "framework/files/Paths.h"

namespace Quellix::Flights {

void FlightsFacade::Init(engine::Ref<Service> service) {
    // The client calls weak_from_this, so a shared_ptr must own it. A second Init replaces the
    // client but keeps the events' subscribers.
    _Flights = std::make_shared<FlightsInternal>(std::move(service), hashKey_, cachePath_());
    _Flights->Complete = [this](const engine::json::Node& response) { OnRequestComplete(response); };
    _Flights->Failed = [this](const std::string& error) { OnRequestFailed(error); };
}

void FlightsFacade::RequestServerData(std::string_view appName, std::string_view version, std::string_view udid,
                                      std::string_view flight) {
    if (_Flights) _Flights->RequestForData(appName, version, udid, flight);
}

std::string Flights::CachePath() { return Paths::ConfigCachePath(); }
std::string QxAppUpdateFlights::CachePath() { return Paths::AppUpdateConfigCachePath(); }

}  // namespace Quellix::Flights
