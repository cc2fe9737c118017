#pragma once
// The MAX banner: created at the top centre on a white background at its
// first load; every later load of the SDK's banner calls the load success
// again (the banner handler shows it); once destroyed it never shows again.

#include "framework/ads/AdProvider.h"
#include "framework/ads/MaxSdkBinding.h"
#include "framework/device/UserConsentManager.h"

namespace Quellix::Quvads {

class MaxBannerProvider final : public BannerAdProvider, public UserConsent::IUserConsent {
public:
    const std::string& AdUnitId() const { return ConfigurationValue1; }
    void BindSdk(platform::AdsMediationSdk* sdk) { binding_.Bind(sdk); }
    bool IsSetUp() const { return _isInitialized; }

    bool IsReady() const override { return _isReady; }
    bool IsShowing() const override { return _isShowing; }
    void Setup() override;
    void Load(AdEventDelegate success, AdEventDelegate fail) override;
    void Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
              AdImpressionDelegate impression) override;
    void DestroyAd() override;
    void Hide(bool shouldHide) override;
    void UpdateUserDidProvideConsent(bool) {}

protected:
    void OnDestroy() override { binding_.Unsubscribe(); }

private:
    void RegisterMaxEvents();

    MaxSdkBinding binding_;
    bool _isInitialized = false;
    bool _canLoad = false;
    bool _isShowing = false;
    bool _isReady = false;
    bool _shouldDisableAd = false;
};
VORNAK_FIELDS_DERIVED(MaxBannerProvider, AdProvider)

}  // namespace Quellix::Quvads
