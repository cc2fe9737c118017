/*
 * Brings the ads SDK up and passes the providers on once it is ready. An initialise call hands
 * over the key and user id, subscribes to the SDK's initialized event and starts the SDK; the rest
 * waits for that event, whose handler sets _isInitialized, sets up the assigned providers and
 * raises the mediation event. An SDK has to be bound first, since both initialise calls return
 * without one. Until _isInitialized is true, AdProviders gives none and consent calls have no
 * effect.
 */
#include "framework/ads/QuvAdsMaxAdapter.h"

#include "engine/system/SystemService.h"

namespace Quellix::Quvads {

// Bind drops the subscription held on the old SDK before the pointer changes; the providers then
// get the same pointer, null included.
void QuvAdsMaxAdapter::BindSdk(platform::AdsMediationSdk* sdk) {
    binding_.Bind(sdk);
    BindProviders();
}

void QuvAdsMaxAdapter::SetProviders(engine::Ref<MaxBannerProvider> banner,
                                    engine::Ref<MaxInterstitialProvider> interstitial,
                                    engine::Ref<MaxRewardedProvider> rewarded) {
    _bannerProvider = std::move(banner);
    _interstitialProvider = std::move(interstitial);
    _rewardedVideoProvider = std::move(rewarded);
    BindProviders();
}

void QuvAdsMaxAdapter::BindProviders() {
    if (_bannerProvider) _bannerProvider->BindSdk(binding_.sdk());
    if (_interstitialProvider) _interstitialProvider->BindSdk(binding_.sdk());
    if (_rewardedVideoProvider) _rewardedVideoProvider->BindSdk(binding_.sdk());
}

void QuvAdsMaxAdapter::Initialize() {
    if (_isInitialized || binding_.sdk() == nullptr) return;
    SetupMaxSDK(_maxSDKKey);
    binding_.sdk()->InitializeSdk();
}

void QuvAdsMaxAdapter::InitializeWithAdUnits() {
    // With no provider assigned there is no ad unit to pass, so the SDK isn't started and no event
    // follows; Initialize has no such check.
    if (_isInitialized || !AnyProviderAssigned() || binding_.sdk() == nullptr) return;
    // An unassigned slot gives no ad unit.
    std::vector<std::string> adUnits;
    if (_bannerProvider) adUnits.push_back(_bannerProvider->AdUnitId());
    if (_interstitialProvider) adUnits.push_back(_interstitialProvider->AdUnitId());
    if (_rewardedVideoProvider) adUnits.push_back(_rewardedVideoProvider->AdUnitId());
    // Providers read from assets were bound before they were assigned.
    BindProviders();
    SetupMaxSDK(_maxSDKKey);
    binding_.sdk()->InitializeSdk(std::move(adUnits));
}

void QuvAdsMaxAdapter::SetupMaxSDK(const std::string& maxSDKKey) {
    platform::AdsMediationSdk& sdk = *binding_.sdk();
    sdk.SetSdkKey(maxSDKKey);
    sdk.SetUserId(engine::SystemInfo::deviceUniqueIdentifier());
    // Clearing first leaves one handler however often initialisation is requested before the SDK
    // answers.
    binding_.Unsubscribe();
    binding_.Subscribe(sdk.initialized(), [this] { OnSDKInitializedEventHandler(); });
}

void QuvAdsMaxAdapter::OnSDKInitializedEventHandler() {
    binding_.Unsubscribe();
    // Set before OnMediationInitialized, because its listeners call AdProviders, which gives none
    // while the flag is false. If the SDK reports that it isn't initialised, the flag stays false
    // and an initialise call can be made again.
    _isInitialized = binding_.sdk()->IsInitialized();
    if (!AnyProviderAssigned() || !_isInitialized) return;
    if (_bannerProvider) _bannerProvider->Setup();
    if (_interstitialProvider) _interstitialProvider->Setup();
    if (_rewardedVideoProvider) _rewardedVideoProvider->Setup();
    binding_.sdk()->ShowCreativeDebugger();
    OnMediationInitialized();
}

std::optional<std::vector<engine::Ref<AdProvider>>> QuvAdsMaxAdapter::AdProviders() const {
    if (!_isInitialized || !AnyProviderAssigned()) return std::nullopt;
    return std::vector<engine::Ref<AdProvider>>{_bannerProvider, _interstitialProvider, _rewardedVideoProvider};
}

void QuvAdsMaxAdapter::SetUserGrantedConsent(bool didGrantConsent) {
    if (!_isInitialized) return;
    platform::AdsMediationSdk& sdk = *binding_.sdk();
    sdk.SetHasUserConsent(didGrantConsent);
    // One answer drives both settings in opposite senses: a refusal sends consent false and
    // do-not-sell true.
    sdk.SetDoNotSell(!didGrantConsent);
    if (didGrantConsent) {
        sdk.SetDataProcessingOptions({}, 0, 0);
    } else {
        sdk.SetDataProcessingOptions({"LDU"}, 1, 1000);
    }
}

}  // namespace Quellix::Quvads
