#pragma once
// The impression record of a paid ad: the SDK's ad information and the
// format's text ("banner", "interstitial", "rewarded").

#include "framework/ads/AdTypes.h"
#include "platform/ads/AdsMediationSdk.h"

#include <string>

namespace Quellix::Quvads {

class MaxImpressionData final : public ImpressionDataObject {
public:
    MaxImpressionData(platform::AdInfo adInfo, AdType adType)
        : _ImpressionData(std::move(adInfo)), _AdType(AdTypeExtensions::StringValue(adType)) {}

    // The revenue as invariant text.
    std::string PublisherRevenue() const override;
    std::string NetworkName() const override { return _ImpressionData.networkName; }
    const std::string& AdTypeText() const { return _AdType; }
    const platform::AdInfo& ImpressionData() const { return _ImpressionData; }

private:
    platform::AdInfo _ImpressionData;
    std::string _AdType;
};

}  // namespace Quellix::Quvads
