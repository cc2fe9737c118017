#pragma once
// The app-update configuration: the flights client's twin, under the name
// "platform.qxAppUpdates" (unless overridden) and version "1.0"; its flight
// is "test" in debug builds and "live" in release builds.

#include "framework/flights/FlightsFeatureBase.h"

namespace Quellix::Flights {

class QxAppUpdateFlightsFeature : public FlightsFeatureBase {
public:
    static constexpr std::string_view AppUpdatesAppName = "platform.qxAppUpdates";
    static constexpr std::string_view AppUpdatesVersion = "1.0";

    void RequestServerData() override;
    void RequestLiveFlight() override;

protected:
    FlightsFacade& Facade() const override { return QxAppUpdateFlights::Facade(); }

private:
    void Request(std::string_view flight) const;
};
VORNAK_FIELDS_DERIVED(QxAppUpdateFlightsFeature, FlightsFeatureBase)

}  // namespace Quellix::Flights
