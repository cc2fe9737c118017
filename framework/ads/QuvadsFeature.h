/*
 * Puts three per-format flags and handlers behind one interface: for a disabled format or an
 * absent handler the loading calls do nothing, the availability queries return false and the shows
 * call fail. Init reads the mediation settings, so they have to be set before it, while formats
 * can be switched at run time. Both full-screen shows pass through the private static Show, so
 * they share the same choice of provider and the same failure reports.
 */
#pragma once
// The ads feature: one handler per enabled format, filled with providers from
// the mediation adapter (local providers) or from configuration records; it
// keeps the rewarded-video and interstitial providers loading once asked to,
// forwards pause, resume and the frame to the enabled formats, and shows
// through the first ready provider in priority order.

#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/ads/BannerAdHandler.h"
#include "framework/ads/QuvAdsMediation.h"
#include "framework/ads/QuvadsHandler.h"
#include "framework/ads/QuvadsProviderConfig.h"
#include "framework/app/Feature.h"

#include <memory>
#include <vector>

namespace Quellix::Quvads {

class QuvadsFeature : public Feature, public IFeatureUpdate, public IFeaturePause, public IFeatureResume {
    VORNAK_FRIEND_FIELD_TABLE(QuvadsFeature, VORNAK_BASE(Feature), VORNAK_FIELD(isRewardedVideoEnabled),
                              VORNAK_FIELD(isInterstitialEnabled), VORNAK_FIELD(isBannerEnabled),
                              VORNAK_PRIVATE_FIELD(_shouldUseLocalAdProviders), VORNAK_PRIVATE_FIELD(_quvAdsMediation))

public:
    // Change these at run time through EnableAds and DisableAds, which also create a missing
    // handler and stop the banner; writing the field does neither.
    bool isRewardedVideoEnabled = true;
    bool isInterstitialEnabled = true;
    bool isBannerEnabled = true;

    IFeature& Init(IContext& context) override;
    void OnUpdate(float deltaTime) override;
    void OnPause() override;
    void OnResume() override;

    void StartLoadingInterstitialAds();
    void StartLoadingRewardedVideoAds();
    bool IsRewardedVideoAdAvailable() const;
    bool IsInterstitialAdAvailable() const;
    // A lower value means an earlier place in the order, so includeLowerPriority widens the search
    // towards the preferred providers.
    bool IsRewardedVideoAvailable(std::int32_t priority, bool includeLowerPriority) const;
    bool IsInterstitialAvailable(std::int32_t priority, bool includeLowerPriority) const;
    // When no show can start, fail runs before this returns, so the caller's own state must be
    // ready by then.
    void ShowRewardedVideoAd(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                             AdImpressionDelegate impression);
    void ShowInterstitialAd(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                            AdImpressionDelegate impression);

    void StartShowingBannerAds();
    void StopShowingBannerAds();
    void ToggleBannerAdVisiblity(bool isVisible);
    bool IsBannerAdActive() const;

    void EnableAds(AdType type);
    void DisableAds(AdType type);
    void RegisterAdProvider(AdProvider* provider);
    void UpdateProviderConfigs(const std::vector<QuvadsProviderConfig>& providerConfigs);

    QuvAdsMediation* Mediation() const { return _quvAdsMediation.get(); }
    // Init subscribes to the adapter set at that moment, and mediationToken_ belongs to that
    // adapter's event, so set the adapter before Init.
    void SetMediation(engine::Ref<QuvAdsMediation> mediation) { _quvAdsMediation = std::move(mediation); }
    bool ShouldUseLocalAdProviders() const { return _shouldUseLocalAdProviders; }
    void SetShouldUseLocalAdProviders(bool local) { _shouldUseLocalAdProviders = local; }
    // Null until the format's handler is created, by Init, EnableAds or the registration of a
    // provider.
    Quvads::RewardedVideoAdHandler* RewardedVideoAdHandler() const { return rewardedVideoAdHandler_.get(); }
    Quvads::InterstitialAdHandler* InterstitialAdHandler() const { return interstitialAdHandler_.get(); }
    Quvads::BannerAdHandler* BannerAdHandler() const { return bannerAdHandler_.get(); }
    const std::vector<QuvadsProviderConfig>& CachedProviderConfigs() const { return _CachedProviderConfigs; }

protected:
    void OnDestroy() override;

private:
    void InstantiateAdHandler(AdType type);
    void StartLocalMediation();
    void OnQuvAdsMediationAdapterInitializedEventHandler();
    void UpdateQuvAdsMaxAdapterProviders();
    void SortAllHandlers();
    static void Show(bool enabled, const FullScreenAdHandler* handler, const char* disabledInfo,
                     AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                     AdImpressionDelegate impression);

    bool _shouldUseLocalAdProviders = false;
    engine::Ref<QuvAdsMediation> _quvAdsMediation;
    std::unique_ptr<Quvads::RewardedVideoAdHandler> rewardedVideoAdHandler_;
    std::unique_ptr<Quvads::InterstitialAdHandler> interstitialAdHandler_;
    std::unique_ptr<Quvads::BannerAdHandler> bannerAdHandler_;
    // Kept for handlers created after the records came; not changed while local providers are in
    // use.
    std::vector<QuvadsProviderConfig> _CachedProviderConfigs;
    // Held while waiting for the adapter's event; reset once that has fired or the feature is
    // destroyed.
    base::EventToken mediationToken_;
};

}  // namespace Quellix::Quvads
