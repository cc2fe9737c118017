#pragma once
// The MAX interstitial: loads on its back-off while no ad is ready or
// requested, counts a show as a success once the ad is closed.

#include "framework/ads/MaxFullScreenProvider.h"

namespace Quellix::Quvads {

class MaxInterstitialProvider final : public MaxFullScreenProvider<InterstitialAdProvider> {
public:
    bool IsAdLoaded() const override;
    void Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
              AdImpressionDelegate impression) override;

private:
    const char* SetUpLogLine() const override { return "MAX INTERSTITIAL PROVIDER INITIALIZED!!!"; }
    void RegisterMaxEvents() override;
    // Not over an interstitial on show.
    bool RequestOnForcedReload() override { return !_isShowing; }
    void SdkLoad() override;
    static void Publish(bool isAvailable);
};
VORNAK_FIELD_TABLE(MaxInterstitialProvider, VORNAK_BASE(AdProvider), VORNAK_FIELD(_multitaskInactiveTimeInSeconds))

}  // namespace Quellix::Quvads
