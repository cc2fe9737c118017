/*
 * Both requests end in one call and differ in the flight they name and in whether IsEnabled is
 * asked.
 */
#include "framework/flights/QxAppUpdateFlightsFeature.h"

#include "framework/app/ApplicationInfo.h"

namespace Quellix::Flights {

void QxAppUpdateFlightsFeature::Request(std::string_view flight) const {
    QxAppUpdateFlights::RequestServerData(
        OverridenAppName.empty() ? AppUpdatesAppName : std::string_view(OverridenAppName), AppUpdatesVersion,
        ApplicationInfo::Udid(), flight);
}

void QxAppUpdateFlightsFeature::RequestServerData() {
    if (IsEnabled()) Request(BuildInfo::IsDebugBuild() ? "test" : "live");
}

// Goes out even when the feature is disabled, and asks for "live" in debug builds too.
void QxAppUpdateFlightsFeature::RequestLiveFlight() { Request("live"); }

}  // namespace Quellix::Flights
