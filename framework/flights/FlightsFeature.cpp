/*
 * Chooses the application name and the flight for a configuration request and hands them to the
 * static Flights client. The regular request needs the feature to be enabled; the override and
 * live requests skip that check.
 */
#include "framework/flights/FlightsFeature.h"

#include "framework/app/ApplicationInfo.h"
#include "framework/files/UserDefaults.h"

namespace Quellix::Flights {

std::string FlightsFeature::AppName() const {
    return OverridenAppName.empty() ? ApplicationInfo::AppName() : OverridenAppName;
}

void FlightsFeature::RequestServerData() {
    if (!IsEnabled()) return;
    Flights::RequestServerData(AppName(), ApplicationInfo::Version(), ApplicationInfo::Udid(), GetFlightParamString());
}

void FlightsFeature::RequestServerDataOverride(std::int32_t FlightNumber) {
    if (!BuildInfo::IsDebugBuild()) return;
    Flights::RequestServerData(ApplicationInfo::AppName(), ApplicationInfo::Version(), ApplicationInfo::Udid(),
                               std::to_string(FlightNumber));
}

void FlightsFeature::RequestLiveFlight() {
    Flights::RequestServerData(AppName(), ApplicationInfo::Version(), ApplicationInfo::Udid(), "live");
}

std::string FlightsFeature::GetFlightParamString() const {
    if (!BuildInfo::IsDebugBuild()) return "live";
    const std::int32_t number = Ambit::UserDefaults::GetInt(_OverrideFlightsNumberKey, -1);
    // Both preferences must be set: switch 1 with number 42 gives "42", while switch 1 without a
    // number leaves -1 and gives "test".
    if (Ambit::UserDefaults::GetInt(_OverrideFlightsBoolKey, 0) == 1 && number != -1) return std::to_string(number);
    return "test";
}

}  // namespace Quellix::Flights
