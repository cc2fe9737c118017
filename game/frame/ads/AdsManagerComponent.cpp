/*
 * Applies the game's rules to the ads feature and turns its callbacks into state, counts and log
 * entries. Initialize registers the component and starts loading; ShowInterstitial and ShowRV then
 * each supply their feature calls and an impression handler to the shared ShowFullScreen. Its
 * callbacks drive the showing flag and the level's volume before they hand control to the caller.
 * Banner impressions come by a separate path, an event subscribed to when banners start and
 * released in OnDestroy. Impressions are counted twice, in this object and in SavesController's
 * totals.
 */
#include "game/frame/ads/AdsManagerComponent.h"

#include "game/frame/analytics/AnalyticsSession.h"
#include "game/frame/analytics/LogManager.h"
#include "game/frame/analytics/RVMilestoneLoggingHandler.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/sound/SoundController.h"

#include <utility>

namespace Vornak::Ads {
namespace {

using Quellix::Quvads::AdEventResult;
using Quellix::Quvads::AdProvider;
using Quellix::Quvads::ImpressionDataObject;
using AdEventState = AnalyticsHelper::AdEventState;

// Calling an empty std::function throws, so callers may leave out either callback.
void Call(const AdsManager::Callback& callback) {
    if (callback) callback();
}

}  // namespace

// Registration doesn't depend on the feature: without one the facade still reaches this component,
// and shows fail in ShowFullScreen unless the player is ads-free.
engine::Routine AdsManagerComponent::Initialize() {
    _isInitialized = true;
    AdsManager::SetManager(this);
    if (Quellix::Quvads::QuvadsFeature* feature = _adsFeature.get()) {
        // Loading starts for ads-free players too; only the shows are skipped.
        feature->StartLoadingInterstitialAds();
        feature->StartLoadingRewardedVideoAds();
        StartShowingBannerAds();
    }
    co_return;
}

// Looks the level up on every call, so the volume is restored on the level bound when the ad ends,
// which need not be the one that was muted. If any link is absent, nothing happens.
void AdsManagerComponent::SetLevelVolume(bool muted) {
    Global::GameController* controller = Global::GameController::FindInstance();
    Global::ILevelContext* level = controller != nullptr ? controller->GetLevelController() : nullptr;
    DravEngine::Sound::SoundController* sound = level != nullptr ? level->GetSoundController() : nullptr;
    if (sound == nullptr) return;
    // Unmuting is not the same as full volume: with the player's sound setting off, both calls
    // give 0.
    const float volume = !muted && Global::SavesController::IsSoundOn() ? 1.0f : 0.0f;
    sound->ChangeMusicVolume(volume);
    sound->ChangeSoundVolume(volume);
}

std::string AdsManagerComponent::FailureText(const AdEventResult& result) {
    return result.Info && !result.Info->empty() ? *result.Info : std::string(NO_ERROR_MESSAGE);
}

// What differs between the two full-screen kinds: the feature's calls and the hub's log of attempts and failures.
struct AdsManagerComponent::FullScreenAd {
    bool (Quellix::Quvads::QuvadsFeature::*available)() const;
    void (Quellix::Quvads::QuvadsFeature::*show)(Quellix::Quvads::AdEventDelegate, Quellix::Quvads::AdEventDelegate,
                                                 Quellix::Quvads::AdEventDelegate,
                                                 Quellix::Quvads::AdImpressionDelegate);
    void (LogManager::*log)(const AdProvider*, AdEventState, const LogManager::Text&, const LogManager::Text&);
};

// The ads-free test comes first, so such a player gets success even when no feature is set or no
// ad is loaded. That path mutes nothing and counts no impression.
void AdsManagerComponent::ShowFullScreen(const FullScreenAd& ad, const std::string& source, Callback success,
                                         Callback fail, Quellix::Quvads::AdImpressionDelegate impression) {
    if (Global::SavesController::IsAdsFree()) {
        Call(success);
        return;
    }
    Quellix::Quvads::QuvadsFeature* feature = _adsFeature.get();
    // Nothing has been muted or flagged yet, so fail can be called directly. This refusal is not
    // logged as a failed attempt.
    if (feature == nullptr || !(feature->*ad.available)()) {
        Call(fail);
        return;
    }
    // Muting comes before the show call, so that a callback arriving during that call restores the
    // volume after it was muted, not before.
    SetLevelVolume(true);
    // The callbacks may run after this component is gone, so they hold a reference and test it
    // before touching members.
    const engine::Ref<AdsManagerComponent> self(this);
    const auto log = ad.log;
    (feature->*ad.show)(
        [self, source, log](const AdEventResult& result) {
            if (!self) return;
            // The flag is set when the feature reports the start, not when the show is requested,
            // so IsAdShowing can still be false just after ShowFullScreen returns.
            self->_isAdShowing = true;
            if (LogManager* hub = LogManager::SharedInstance()) {
                (hub->*log)(result.Provider.get(), AdEventState::Attempt, source, std::nullopt);
            }
        },
        [self, success](const AdEventResult&) {
            // The flag and the volume are put back before success runs, so a callback that asks
            // IsAdShowing or starts another ad finds this one finished.
            if (self) self->_isAdShowing = false;
            SetLevelVolume(false);
            if (LogManager* hub = LogManager::SharedInstance()) hub->OnApplicationResume();
            Call(success);
        },
        [self, source, fail, log](const AdEventResult& result) {
            // Only the flag needs the component. The log entry, the volume and the caller's fail
            // are handled even if it has been destroyed, which works because SetLevelVolume and
            // FailureText are static.
            if (self) self->_isAdShowing = false;
            if (LogManager* hub = LogManager::SharedInstance()) {
                (hub->*log)(result.Provider.get(), AdEventState::Fail, source, FailureText(result));
            }
            SetLevelVolume(false);
            Call(fail);
        },
        std::move(impression));
}

void AdsManagerComponent::ShowInterstitial(const std::string& source, Callback success, Callback fail) {
    static constexpr FullScreenAd kInterstitial{&Quellix::Quvads::QuvadsFeature::IsInterstitialAdAvailable,
                                                &Quellix::Quvads::QuvadsFeature::ShowInterstitialAd,
                                                &LogManager::HandleInterstitialAd};
    const engine::Ref<AdsManagerComponent> self(this);
    ShowFullScreen(kInterstitial, source, std::move(success), std::move(fail),
                   [self, source](const ImpressionDataObject* impressionData, AdProvider* provider) {
                       // The count kept here is skipped if the component is gone, but the saved
                       // total and the log entry are still made. Neither depends on the success
                       // callback.
                       if (self) ++self->TotalInterstitialAdImpressionsToday_;
                       Global::SavesController::AddTotalInterstitialImpressions(1);
                       if (LogManager* hub = LogManager::SharedInstance()) {
                           hub->HandleInterstitialAdImpressionEvent(impressionData, source, provider);
                       }
                   });
}

void AdsManagerComponent::ShowRV(const std::string& source, Callback success, Callback fail, const std::string& reward,
                                 std::int32_t itemsGained) {
    static constexpr FullScreenAd kRewardedVideo{&Quellix::Quvads::QuvadsFeature::IsRewardedVideoAdAvailable,
                                                 &Quellix::Quvads::QuvadsFeature::ShowRewardedVideoAd,
                                                 &LogManager::HandleRewardedVideo};
    const engine::Ref<AdsManagerComponent> self(this);
    ShowFullScreen(
        kRewardedVideo, source, std::move(success), std::move(fail),
        [self, source, reward, itemsGained](const ImpressionDataObject* impressionData, AdProvider* provider) {
            if (self) ++self->TotalRVAdImpressionsToday_;
            Global::SavesController::AddTotalRVImpressions(1);
            // The milestone is tied to the impression callback, so an ads-free player, who gets
            // success without an ad, doesn't advance it.
            RVMilestoneLoggingHandler::HandleRVCompleted();
            if (LogManager* hub = LogManager::SharedInstance()) {
                hub->HandleRewardedAdImpressionEvent(impressionData, source, provider, reward, itemsGained);
            }
        });
}

// The count must be exactly 3: at the fourth death only the elapsed time matters. While it is 3,
// resetting the timer doesn't turn the answer to false. Whether an ad is loaded is not considered.
bool AdsManagerComponent::IsDeathAdsAvailable() const {
    return AnalyticsSession::DeathCountInCurrentSession() == 3 || DidReachDeathAdsMinAdTime();
}

void AdsManagerComponent::ResetDeathAdsTimer() { _deathAdsTimer = base::DateTime::UtcNow(); }

// The limit itself counts as reached: with the default of 45, 44.9 seconds is too early and 45 is
// enough.
bool AdsManagerComponent::DidReachDeathAdsMinAdTime() const {
    return (base::DateTime::UtcNow() - _deathAdsTimer).TotalSeconds() >= _DeathAdsMinAdTime;
}

// Reports only what the feature has loaded. For an ads-free player it may be false although
// ShowInterstitial would succeed, so it shouldn't be used to decide whether to offer a show to
// them.
bool AdsManagerComponent::IsInterstitialAvailable() const {
    return _adsFeature && _adsFeature->IsInterstitialAdAvailable();
}

bool AdsManagerComponent::IsRewardedVideoAvailable() const {
    return _adsFeature && _adsFeature->IsRewardedVideoAdAvailable();
}

bool AdsManagerComponent::IsBannerAdActive() const { return _adsFeature && _adsFeature->IsBannerAdActive(); }

// The feature and its mediation may each be absent; both cases give an empty reference, which
// StateOf in the facade turns into its fallback state.
engine::Ref<AdProvider> AdsManagerComponent::GetAdProviderWithType(AdType adType) const {
    const Quellix::Quvads::QuvAdsMediation* mediation = _adsFeature ? _adsFeature->Mediation() : nullptr;
    return mediation != nullptr ? mediation->GetProviderWithAdType(adType) : engine::Ref<AdProvider>();
}

void AdsManagerComponent::StartShowingBannerAds() {
    if (Global::SavesController::IsAdsFree() || !_adsFeature) return;
    Quellix::Quvads::BannerAdHandler* handler = _adsFeature->BannerAdHandler();
    // Without a handler there is nothing to report impressions, so banners are not started at all.
    if (handler == nullptr) return;
    _adsFeature->StartShowingBannerAds();
    // Removing first makes repeated calls harmless. Otherwise two starts would leave two
    // subscriptions, and each banner impression would be counted twice.
    handler->OnAdImpressionReceivedHandler.Remove(this, &AdsManagerComponent::OnBannerImpression);
    handler->OnAdImpressionReceivedHandler.Add(this, &AdsManagerComponent::OnBannerImpression);
}

// The impression subscription is left in place; a later start replaces it, and OnDestroy removes
// it.
void AdsManagerComponent::StopShowingBannerAds() {
    if (_adsFeature) _adsFeature->StopShowingBannerAds();
}

void AdsManagerComponent::ToggleBannerAdsVisibility(bool isVisible) {
    if (_adsFeature) _adsFeature->ToggleBannerAdVisiblity(isVisible);
}

// This tells the feature alone and doesn't mark the player as ads-free, so later shows still
// depend on availability.
void AdsManagerComponent::DisableAllAds() {
    DisableAd(AdType::RewardedVideo);
    DisableAd(AdType::Interstitial);
    DisableAd(AdType::Banner);
}

void AdsManagerComponent::DisableAd(AdType adType) {
    if (_adsFeature) _adsFeature->DisableAds(adType);
}

void AdsManagerComponent::OnBannerAdImpressionReceivedEventHandler(const ImpressionDataObject* impressionDataObject,
                                                                   AdProvider* adProvider) {
    Global::SavesController::AddTotalBannerImpressions(1);
    ++TotalBannerAdImpressionsToday_;
    if (LogManager* hub = LogManager::SharedInstance())
        hub->HandleBannerAdImpressionEvent(impressionDataObject, adProvider);
}

// The subscription refers to this object by plain pointer, so it must be gone before the object
// is, or the next impression would call into a destroyed component.
void AdsManagerComponent::OnDestroy() {
    if (!_adsFeature) return;
    if (Quellix::Quvads::BannerAdHandler* handler = _adsFeature->BannerAdHandler()) {
        handler->OnAdImpressionReceivedHandler.Remove(this, &AdsManagerComponent::OnBannerImpression);
    }
}

}  // namespace Vornak::Ads
