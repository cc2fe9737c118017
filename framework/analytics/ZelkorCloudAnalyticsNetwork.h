#pragma once
// The in-house analytics client's network: a thin bridge that hands every
// event (name and attributes) and every custom dimension to the client.

#include "base/FieldTable.h"
#include "framework/analytics/AnalyticsNetwork.h"
#include "framework/analytics/ZelkorCloudClient.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quellix::Analytics {

class ZelkorCloudAnalyticsNetwork : public AnalyticsNetwork {
public:
    static constexpr std::string_view DefaultCountry = "us";

    void Init() override;
    void LogEventImpl(AnalyticsEvent& event, double customerValueIncrease) override;
    void SetCustomDimension(const std::string& dimensionName, std::int32_t dimensionID,
                            const std::string& value) override;

    // The client the calls go to (the build's own unless replaced).
    void SetClient(std::unique_ptr<IZelkorCloudClient> client) { client_ = std::move(client); }

private:
    std::string _currentCountryCode{DefaultCountry};
    std::unique_ptr<IZelkorCloudClient> client_ = MakeZelkorCloudClient();
};
VORNAK_FIELDS_DERIVED(ZelkorCloudAnalyticsNetwork, AnalyticsNetwork)

}  // namespace Quellix::Analytics
