#pragma once
// The game's ad rules over the framework's ads feature, registered with the
// AdsManager facade by its start-up step (whose priority is the base
// default, so it runs among the first steps):
// - an ads-free player gets every show's success at once, rewards
//   included, and no banner;
// - a death ad is due at the session's third death, or once
//   _DeathAdsMinAdTime seconds of UTC time have passed since the timer was
//   last reset (it starts at the earliest date, so the time rule holds
//   until the first reset);
// - the bound level's music and sounds are silenced while a full-screen ad
//   shows and restored to the player's sound setting afterwards;
// - every attempt, failure and paid impression is counted and logged.
// Main thread; the ad callbacks arrive on it.

#include "base/DateTime.h"
#include "base/Event.h"
#include "engine/object/Ref.h"
#include "framework/ads/QuvadsFeature.h"
#include "game/frame/ads/AdsManager.h"
#include "game/frame/startup/GameInitialization.h"

#include <cstdint>
#include <string>

namespace Vornak::Ads {

class AdsManagerComponent : public GameInitialization {
public:
    using AdType = Quellix::Quvads::AdType;
    using Callback = AdsManager::Callback;

    static constexpr const char* NO_ERROR_MESSAGE = "No error message provided";

    engine::Ref<Quellix::Quvads::QuvadsFeature> _adsFeature;
    double _DeathAdsMinAdTime = 45;

    engine::Routine Initialize() override;

    void ShowInterstitial(const std::string& source, Callback success, Callback fail);
    void ShowRV(const std::string& source, Callback success, Callback fail, const std::string& reward,
                std::int32_t itemsGained);
    bool IsDeathAdsAvailable() const;
    void ResetDeathAdsTimer();
    bool DidReachDeathAdsMinAdTime() const;
    bool IsInterstitialAvailable() const;
    bool IsRewardedVideoAvailable() const;
    bool IsBannerAdActive() const;
    bool IsAdShowing() const { return _isAdShowing; }
    bool IsInitialized() const { return _isInitialized; }

    std::int32_t TotalBannerAdImpressionsToday() const { return TotalBannerAdImpressionsToday_; }
    void SetTotalBannerAdImpressionsToday(std::int32_t n) { TotalBannerAdImpressionsToday_ = n; }
    std::int32_t TotalInterstitialAdImpressionsToday() const { return TotalInterstitialAdImpressionsToday_; }
    void SetTotalInterstitialAdImpressionsToday(std::int32_t n) { TotalInterstitialAdImpressionsToday_ = n; }
    std::int32_t TotalRVAdImpressionsToday() const { return TotalRVAdImpressionsToday_; }
    void SetTotalRVAdImpressionsToday(std::int32_t n) { TotalRVAdImpressionsToday_ = n; }

    engine::Ref<Quellix::Quvads::AdProvider> GetAdProviderWithType(AdType adType) const;
    void StartShowingBannerAds();
    void StopShowingBannerAds();
    void ToggleBannerAdsVisibility(bool isVisible);
    void DisableAllAds();
    void DisableAd(AdType adType);
    void OnBannerAdImpressionReceivedEventHandler(const Quellix::Quvads::ImpressionDataObject* impressionDataObject,
                                                  Quellix::Quvads::AdProvider* adProvider);

protected:
    void OnDestroy() override;

private:
    struct FullScreenAd;
    // An interstitial or a rewarded video: the rules both kinds share.
    void ShowFullScreen(const FullScreenAd& ad, const std::string& source, Callback success, Callback fail,
                        Quellix::Quvads::AdImpressionDelegate impression);
    // The bound level's music and sounds: 0, or back to the player's setting.
    static void SetLevelVolume(bool muted);
    static std::string FailureText(const Quellix::Quvads::AdEventResult& result);
    void OnBannerImpression(const Quellix::Quvads::ImpressionDataObject& impressionData,
                            Quellix::Quvads::AdProvider& adProvider) {
        OnBannerAdImpressionReceivedEventHandler(&impressionData, &adProvider);
    }

    bool _isInitialized = false;
    bool _isAdShowing = false;
    base::DateTime _deathAdsTimer = base::DateTime::MinValue();
    std::int32_t TotalBannerAdImpressionsToday_ = 0;
    std::int32_t TotalInterstitialAdImpressionsToday_ = 0;
    std::int32_t TotalRVAdImpressionsToday_ = 0;
};

}  // namespace Vornak::Ads
