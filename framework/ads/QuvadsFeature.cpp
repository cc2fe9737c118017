/*
 * Routes ad calls to a handler per format, guarded by that format's enabled flag. Providers arrive
 * by two routes chosen by _shouldUseLocalAdProviders: the mediation adapter, whose event leads to
 * UpdateQuvAdsMaxAdapterProviders, or configuration records, built by the factory in
 * UpdateProviderConfigs. Both end in RegisterAdProvider followed by a sort, which matters because
 * shows and availability checks read the sorted list. Disabling a format keeps its handler and
 * providers, so enabling it again reuses them.
 */
#include "framework/ads/QuvadsFeature.h"

#include "engine/log/Debug.h"
#include "framework/ads/AdProviderFactory.h"

namespace Quellix::Quvads {

IFeature& QuvadsFeature::Init(IContext&) {
    if (isRewardedVideoEnabled) InstantiateAdHandler(AdType::RewardedVideo);
    if (isInterstitialEnabled) InstantiateAdHandler(AdType::Interstitial);
    if (isBannerEnabled) InstantiateAdHandler(AdType::Banner);
    // Started last, with the handlers of the enabled formats in place; the adapter's providers are
    // registered from its event, not here.
    if (_shouldUseLocalAdProviders) StartLocalMediation();
    return *this;
}

void QuvadsFeature::InstantiateAdHandler(AdType type) {
    QuvadsHandler* handler = nullptr;
    switch (type) {
        case AdType::RewardedVideo:
            // Keeping an existing handler preserves its providers and loading state;
            // RegisterAdProvider relies on this, as it calls here for each provider.
            if (rewardedVideoAdHandler_) return;
            rewardedVideoAdHandler_ = std::make_unique<Quvads::RewardedVideoAdHandler>();
            handler = rewardedVideoAdHandler_.get();
            break;
        case AdType::Interstitial:
            if (interstitialAdHandler_) return;
            interstitialAdHandler_ = std::make_unique<Quvads::InterstitialAdHandler>();
            handler = interstitialAdHandler_.get();
            break;
        case AdType::Banner:
            if (bannerAdHandler_) return;
            bannerAdHandler_ = std::make_unique<Quvads::BannerAdHandler>();
            handler = bannerAdHandler_.get();
            break;
        default: return;
    }
    // The handler must be stored before this loop: RegisterAdProvider calls InstantiateAdHandler
    // again, which then returns at once instead of recursing. A format enabled late is filled here
    // from the last records received. With two rewarded records and one banner record, creating
    // the banner handler tries all three and registers the banner one.
    if (!_shouldUseLocalAdProviders) {
        for (const QuvadsProviderConfig& record : _CachedProviderConfigs) {
            const engine::Ref<AdProvider> provider = AdProviderFactory::CreateAdProvider(record);
            if (provider && provider->AdType() == type) RegisterAdProvider(provider.get());
        }
    }
    handler->SortAdProviders();
}

void QuvadsFeature::RegisterAdProvider(AdProvider* provider) {
    if (provider == nullptr) return;
    const AdType type = provider->AdType();
    // Makes sure the handler used in the switch exists, even for a disabled format, whose provider
    // the flag check then turns away.
    InstantiateAdHandler(type);
    switch (type) {
        case AdType::Banner:
            if (!isBannerEnabled) return;
            engine::Debug::Log("REGISTERING AD PROVIDER FOR BANNER AD!!!");
            bannerAdHandler_->RegisterAdProvider(provider);
            break;
        case AdType::Interstitial:
            if (!isInterstitialEnabled) return;
            engine::Debug::Log("REGISTERING AD PROVIDER FOR INTERSTITIAL VIDEO!!!");
            interstitialAdHandler_->RegisterAdProvider(provider);
            break;
        case AdType::RewardedVideo:
            if (!isRewardedVideoEnabled) return;
            engine::Debug::Log("REGISTERING AD PROVIDER FOR REWARDED VIDEO!!!");
            rewardedVideoAdHandler_->RegisterAdProvider(provider);
            break;
    }
}

void QuvadsFeature::UpdateProviderConfigs(const std::vector<QuvadsProviderConfig>& providerConfigs) {
    if (_shouldUseLocalAdProviders) return;
    for (const QuvadsProviderConfig& record : providerConfigs) {
        const engine::Ref<AdProvider> provider = AdProviderFactory::CreateAdProvider(record);
        if (provider) RegisterAdProvider(provider.get());
    }
    SortAllHandlers();
    // Stored after the loop, so a handler created during it replays the previous records and gets
    // the new ones from the loop itself. Providers missing from the new list stay registered, as
    // registration updates or adds but doesn't remove.
    _CachedProviderConfigs = providerConfigs;
}

void QuvadsFeature::SortAllHandlers() {
    if (rewardedVideoAdHandler_) rewardedVideoAdHandler_->SortAdProviders();
    if (interstitialAdHandler_) interstitialAdHandler_->SortAdProviders();
    if (bannerAdHandler_) bannerAdHandler_->SortAdProviders();
}

void QuvadsFeature::StartLocalMediation() {
    if (!_quvAdsMediation) return;
    engine::Debug::Log("INITIALIZING MAX SDK!");
    // Remove before Add leaves one listener if Init runs again, and adding before
    // InitializeWithAdUnits means an event raised inside that call isn't missed.
    _quvAdsMediation->OnQuvAdsMediationInitialized.Remove(mediationToken_);
    mediationToken_ = _quvAdsMediation->OnQuvAdsMediationInitialized.Add(
        [this] { OnQuvAdsMediationAdapterInitializedEventHandler(); });
    _quvAdsMediation->InitializeWithAdUnits();
}

void QuvadsFeature::OnQuvAdsMediationAdapterInitializedEventHandler() {
    if (_quvAdsMediation) _quvAdsMediation->OnQuvAdsMediationInitialized.Remove(mediationToken_);
    mediationToken_ = {};
    UpdateQuvAdsMaxAdapterProviders();
}

void QuvadsFeature::UpdateQuvAdsMaxAdapterProviders() {
    if (!_quvAdsMediation) return;
    const auto providers = _quvAdsMediation->AdProviders();
    if (!providers || providers->empty()) return;
    for (const engine::Ref<AdProvider>& provider : *providers) {
        if (provider) RegisterAdProvider(provider.get());
    }
    SortAllHandlers();
}

void QuvadsFeature::OnDestroy() {
    // The listener captures this and sits in the adapter's event, so leaving it there could call
    // into a destroyed feature.
    if (_quvAdsMediation) _quvAdsMediation->OnQuvAdsMediationInitialized.Remove(mediationToken_);
    mediationToken_ = {};
}

void QuvadsFeature::OnUpdate(float deltaTime) {
    // A disabled format gets no frames, so its providers' reload back-off stands still until it is
    // enabled again; the handler's loading flag is left as it was.
    if (isRewardedVideoEnabled && rewardedVideoAdHandler_) rewardedVideoAdHandler_->Update(deltaTime);
    if (isInterstitialEnabled && interstitialAdHandler_) interstitialAdHandler_->Update(deltaTime);
    if (isBannerEnabled && bannerAdHandler_) bannerAdHandler_->Update(deltaTime);
}

void QuvadsFeature::OnPause() {
    if (isRewardedVideoEnabled && rewardedVideoAdHandler_) rewardedVideoAdHandler_->Pause();
    if (isInterstitialEnabled && interstitialAdHandler_) interstitialAdHandler_->Pause();
    if (isBannerEnabled && bannerAdHandler_) bannerAdHandler_->Pause();
}

void QuvadsFeature::OnResume() {
    if (isRewardedVideoEnabled && rewardedVideoAdHandler_) rewardedVideoAdHandler_->Resume();
    if (isInterstitialEnabled && interstitialAdHandler_) interstitialAdHandler_->Resume();
    if (isBannerEnabled && bannerAdHandler_) bannerAdHandler_->Resume();
}

void QuvadsFeature::StartLoadingInterstitialAds() {
    // A request made while the format is disabled is dropped, not remembered for EnableAds.
    if (isInterstitialEnabled && interstitialAdHandler_) interstitialAdHandler_->StartLoadingAds();
}

void QuvadsFeature::StartLoadingRewardedVideoAds() {
    if (isRewardedVideoEnabled && rewardedVideoAdHandler_) rewardedVideoAdHandler_->StartLoadingAds();
}

bool QuvadsFeature::IsRewardedVideoAdAvailable() const {
    return isRewardedVideoEnabled && rewardedVideoAdHandler_ && rewardedVideoAdHandler_->IsAdAvailable();
}

bool QuvadsFeature::IsInterstitialAdAvailable() const {
    return isInterstitialEnabled && interstitialAdHandler_ && interstitialAdHandler_->IsAdAvailable();
}

// Answers for a priority, while ShowRewardedVideoAd takes none: with providers of Priority 1 and 2
// both ready, asking for 2 gives true, yet the show goes to 1.
bool QuvadsFeature::IsRewardedVideoAvailable(std::int32_t priority, bool includeLowerPriority) const {
    return isRewardedVideoEnabled && rewardedVideoAdHandler_ &&
           rewardedVideoAdHandler_->IsAdForPlacementReady(priority, includeLowerPriority);
}

bool QuvadsFeature::IsInterstitialAvailable(std::int32_t priority, bool includeLowerPriority) const {
    return isInterstitialEnabled && interstitialAdHandler_ &&
           interstitialAdHandler_->IsAdForPlacementReady(priority, includeLowerPriority);
}

// Calls fail before returning when no show can start: a disabled format reports disabledInfo,
// while a missing handler and a handler without a ready provider report the same text. The other
// three delegates then stay uncalled.
void QuvadsFeature::Show(bool enabled, const FullScreenAdHandler* handler, const char* disabledInfo,
                         AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                         AdImpressionDelegate impression) {
    std::string info = disabledInfo;
    if (enabled && handler != nullptr) {
        if (AdProvider* const provider = handler->GetAvailableAd()) {
            // The delegates are moved into the provider, so the return below is needed: fail must
            // not be used here afterwards, and the outcome is the provider's to report.
            provider->Show(std::move(attempt), std::move(success), std::move(fail), std::move(impression));
            return;
        }
        info = "No available AdProviders";
    } else if (enabled) {
        info = "No available AdProviders";
    }
    if (fail) fail(AdEventResult(nullptr, info));
}

void QuvadsFeature::ShowRewardedVideoAd(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                                        AdImpressionDelegate impression) {
    Show(isRewardedVideoEnabled, rewardedVideoAdHandler_.get(), "RV not enabled", std::move(attempt),
         std::move(success), std::move(fail), std::move(impression));
}

void QuvadsFeature::ShowInterstitialAd(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                                       AdImpressionDelegate impression) {
    Show(isInterstitialEnabled, interstitialAdHandler_.get(), "Interstitial not enabled", std::move(attempt),
         std::move(success), std::move(fail), std::move(impression));
}

void QuvadsFeature::StartShowingBannerAds() {
    if (isBannerEnabled && bannerAdHandler_) bannerAdHandler_->StartShowingBannerAds();
}

void QuvadsFeature::StopShowingBannerAds() {
    // Not tied to isBannerEnabled, so a banner can still be taken down after the format is
    // disabled.
    if (bannerAdHandler_) bannerAdHandler_->StopShowingBannerAds();
}

void QuvadsFeature::ToggleBannerAdVisiblity(bool isVisible) {
    if (bannerAdHandler_) bannerAdHandler_->ToggleBannerAdVisiblity(isVisible);
}

bool QuvadsFeature::IsBannerAdActive() const { return bannerAdHandler_ && bannerAdHandler_->IsShowingBannerAd(); }

void QuvadsFeature::EnableAds(AdType type) {
    // The flag is set first because a new handler is filled through RegisterAdProvider, which
    // turns away providers of a disabled format.
    switch (type) {
        case AdType::RewardedVideo: isRewardedVideoEnabled = true; break;
        case AdType::Interstitial: isInterstitialEnabled = true; break;
        case AdType::Banner: isBannerEnabled = true; break;
    }
    InstantiateAdHandler(type);
}

void QuvadsFeature::DisableAds(AdType type) {
    switch (type) {
        case AdType::RewardedVideo: isRewardedVideoEnabled = false; break;
        case AdType::Interstitial: isInterstitialEnabled = false; break;
        case AdType::Banner:
            isBannerEnabled = false;
            // Needed because a disabled banner handler gets no more updates, pauses or resumes
            // from this class. For the full-screen formats nothing is stopped here; new shows are
            // refused.
            if (bannerAdHandler_) bannerAdHandler_->StopShowingBannerAds();
            break;
    }
}

}  // namespace Quellix::Quvads
