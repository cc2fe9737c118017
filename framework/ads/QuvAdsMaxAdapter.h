#pragma once
// The MAX mediation adapter: initialises the ads SDK with the SDK key (asset
// data, never logged), the device's identifier and the three providers' ad
// units, then sets the providers up and tells the feature. The SDK is bound
// by the application (BindSdk), and must outlive the binding.

#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/ads/MaxBannerProvider.h"
#include "framework/ads/MaxInterstitialProvider.h"
#include "framework/ads/MaxRewardedProvider.h"
#include "framework/ads/QuvAdsMediation.h"

namespace Quellix::Quvads {

class QuvAdsMaxAdapter final : public QuvAdsMediation {
    VORNAK_FRIEND_FIELD_TABLE(QuvAdsMaxAdapter, VORNAK_PRIVATE_FIELD(_maxSDKKey), VORNAK_PRIVATE_FIELD(_bannerProvider),
                              VORNAK_PRIVATE_FIELD(_interstitialProvider), VORNAK_PRIVATE_FIELD(_rewardedVideoProvider))

public:
    // Binds the adapter and its providers to the SDK (none unbinds).
    void BindSdk(platform::AdsMediationSdk* sdk);

    void Initialize() override;
    void InitializeWithAdUnits() override;
    void SetUserGrantedConsent(bool didGrantConsent) override;
    std::optional<std::vector<engine::Ref<AdProvider>>> AdProviders() const override;

    MaxBannerProvider* BannerProvider() const { return _bannerProvider.get(); }
    MaxInterstitialProvider* InterstitialProvider() const { return _interstitialProvider.get(); }
    MaxRewardedProvider* RewardedVideoProvider() const { return _rewardedVideoProvider.get(); }
    void SetProviders(engine::Ref<MaxBannerProvider> banner, engine::Ref<MaxInterstitialProvider> interstitial,
                      engine::Ref<MaxRewardedProvider> rewarded);
    void SetSdkKey(std::string key) { _maxSDKKey = std::move(key); }

protected:
    void OnDestroy() override { binding_.Unsubscribe(); }

private:
    void SetupMaxSDK(const std::string& maxSDKKey);
    void OnSDKInitializedEventHandler();
    bool AnyProviderAssigned() const { return _bannerProvider || _interstitialProvider || _rewardedVideoProvider; }
    void BindProviders();

    std::string _maxSDKKey;
    engine::Ref<MaxBannerProvider> _bannerProvider;
    engine::Ref<MaxInterstitialProvider> _interstitialProvider;
    engine::Ref<MaxRewardedProvider> _rewardedVideoProvider;
    MaxSdkBinding binding_;
};

}  // namespace Quellix::Quvads
