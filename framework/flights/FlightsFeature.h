#pragma once
// The application's remote configuration ("flights"): asks for the current
// flight at start and at every return to the foreground. The flight is
// "live" in release builds; debug builds ask for "test", or for the number
// that the two override preferences name.

#include "framework/flights/FlightsFeatureBase.h"

#include <cstdint>
#include <string>

namespace Quellix::Flights {

class FlightsFeature : public FlightsFeatureBase {
    VORNAK_FRIEND_FIELD_TABLE(FlightsFeature, VORNAK_BASE(FlightsFeatureBase),
                              VORNAK_PRIVATE_FIELD(_OverrideFlightsBoolKey),
                              VORNAK_PRIVATE_FIELD(_OverrideFlightsNumberKey))

public:
    void RequestServerData() override;
    // Debug builds only: that flight number.
    void RequestServerDataOverride(std::int32_t FlightNumber);
    void RequestLiveFlight() override;
    std::string GetFlightParamString() const;

protected:
    FlightsFacade& Facade() const override { return Flights::Facade(); }

private:
    std::string AppName() const;

    // Preference keys of the debug override: 1 under the first, the number under the second.
    std::string _OverrideFlightsBoolKey;
    std::string _OverrideFlightsNumberKey;
};

}  // namespace Quellix::Flights
