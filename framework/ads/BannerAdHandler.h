#pragma once
// The banner handler: while fetching, it asks its first provider for a
// banner and shows each one that loads (unless banners are hidden); with no
// provider it tries again every BannerAdsNoProviderTimeout seconds of game
// time, one countdown at a time. Stopping destroys every provider's banner.

#include "engine/routine/Routine.h"
#include "framework/ads/QuvadsHandler.h"

#include <memory>

namespace Quellix::Quvads {

class BannerAdHandler final : public QuvadsHandler {
public:
    BannerAdHandler();

    std::int32_t BannerAdsNoProviderTimeout = 30;

    void Pause() override { PauseProviders(); }
    void Resume() override { ResumeProviders(); }

    void StartShowingBannerAds();
    void StopShowingBannerAds();
    void ToggleBannerAdVisiblity(bool isVisible);
    bool IsShowingBannerAd() const;
    BannerAdProvider* ActiveProvider() const { return activeProvider_.get(); }
    void SetActiveProvider(BannerAdProvider* provider) { activeProvider_ = provider; }

    void FetchNextProvider();
    void RefreshQuvadsProviders() { activeProviders_ = adProviders_; }
    void TryStartCountdownNoFillFetch();
    void RemoveActiveProvider();
    void OnAdLoadSuccess(const AdEventResult& result);

    bool IsCountingDown() const { return isCountingdownForNoFillFetch_; }

private:
    engine::Routine CountdownNoFillFetch();

    std::vector<engine::Ref<AdProvider>> activeProviders_;
    engine::Ref<AdProvider> currentlyFetchingProvider_;
    engine::Ref<BannerAdProvider> activeProvider_;
    bool shouldFetchAds_ = false;
    bool isCountingdownForNoFillFetch_ = false;
    bool isHidingBannerAd_ = false;
    // Lets a countdown outliving the handler end without touching it.
    std::shared_ptr<BannerAdHandler*> self_;
};

}  // namespace Quellix::Quvads
