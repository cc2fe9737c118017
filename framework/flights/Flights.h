#pragma once
// The static remote-configuration clients: Flights (the application's
// configuration, cache "baboy") and QxAppUpdateFlights (the app-update
// configuration, cache "QxAppUpdate"). Each makes its client at Init and
// passes its outcomes on through its two events, which start empty, so
// raising them never fails. Requests before Init do nothing. Main thread.

#include "base/Event.h"
#include "engine/json/Node.h"
#include "engine/object/Ref.h"
#include "framework/flights/FlightsInternal.h"
#include "framework/networking/Service.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quellix::Flights {

// One static client: its hash key and cache file, its events.
class FlightsFacade {
public:
    using CachePath = std::string (*)();
    FlightsFacade(std::string_view hashKey, CachePath cachePath) : hashKey_(hashKey), cachePath_(cachePath) {}

    void Init(engine::Ref<Service> service);
    void RequestServerData(std::string_view appName, std::string_view version, std::string_view udid,
                           std::string_view flight);
    // None before Init.
    FlightsInternal* Client() const { return _Flights.get(); }

    base::Event<const engine::json::Node&> RequestComplete;
    base::Event<const std::string&> RequestFailed;

private:
    void OnRequestComplete(const engine::json::Node& response) { RequestComplete(response); }
    void OnRequestFailed(const std::string& error) { RequestFailed(error); }

    std::string hashKey_;
    CachePath cachePath_;
    std::shared_ptr<FlightsInternal> _Flights;
};

// The static face of one client; `Client` names its hash key and cache file.
template <class Client>
class StaticFlightsClient {
public:
    static FlightsFacade& Facade() {
        static FlightsFacade facade(Client::LastUpdateHashKey, &Client::CachePath);
        return facade;
    }
    static void Init(engine::Ref<Service> service) { Facade().Init(std::move(service)); }
    static void RequestServerData(std::string_view appName, std::string_view version, std::string_view udid,
                                  std::string_view flight) {
        Facade().RequestServerData(appName, version, udid, flight);
    }
    static base::Event<const engine::json::Node&>& RequestComplete() { return Facade().RequestComplete; }
    static base::Event<const std::string&>& RequestFailed() { return Facade().RequestFailed; }
};

class Flights : public StaticFlightsClient<Flights> {
public:
    static constexpr std::string_view LastUpdateHashKey = "flight_lastupdatehash";
    // "baboy".
    static std::string CachePath();
};

class QxAppUpdateFlights : public StaticFlightsClient<QxAppUpdateFlights> {
public:
    static constexpr std::string_view LastUpdateHashKey = "qxAppUpdateflight_lastupdatehash";
    // "QxAppUpdate".
    static std::string CachePath();
};

}  // namespace Quellix::Flights
