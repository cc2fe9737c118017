/*
 * Drives one banner through the SDK's callbacks. Setup must succeed before Load does anything,
 * Load creates the banner, and the SDK's loaded event then marks it ready and calls the stored
 * success callback, from which the handler calls Show. The success callback is kept rather than
 * used up, because the SDK can report further loads of the same banner.
 */
#include "framework/ads/MaxBannerProvider.h"

#include "framework/ads/MaxImpressionData.h"

namespace Quellix::Quvads {

void MaxBannerProvider::Setup() {
    // A call before the SDK is initialised changes nothing, so Setup can be repeated until it
    // takes effect; after that it does nothing.
    if (_isInitialized || !binding_.SdkInitialized()) return;
    _isInitialized = true;
    _canLoad = true;
    UserConsent::UserConsentManager::AddGDPRCompliatProvider(*this);
    currentSuccessDelegate_ = {};
    currentFailDelegate_ = {};
    currentImpressionDelegate_ = {};
    RegisterMaxEvents();
}

void MaxBannerProvider::Load(AdEventDelegate success, AdEventDelegate fail) {
    if (!_canLoad) return;
    // Stays lowered until the SDK reports an outcome; a Load in between is dropped along with its
    // callbacks.
    _canLoad = false;
    currentSuccessDelegate_ = std::move(success);
    currentFailDelegate_ = std::move(fail);
    binding_.sdk()->CreateBanner(AdUnitId(), platform::BannerPosition::TopCenter);
    binding_.sdk()->SetBannerBackgroundColor(AdUnitId(), platform::BannerColor{1, 1, 1, 1});
}

void MaxBannerProvider::Show(AdEventDelegate, AdEventDelegate, AdEventDelegate, AdImpressionDelegate impression) {
    // A repeated Show while showing is ignored, so later loads do not show the banner again and
    // the first impression callback stays in place.
    if (!_isInitialized || !_isReady || _isShowing) return;
    currentImpressionDelegate_ = std::move(impression);
    _isShowing = true;
    binding_.sdk()->ShowBanner(AdUnitId());
}

// Leaves _isShowing as it is, so a hidden banner still counts as showing and DestroyAd still
// destroys it.
void MaxBannerProvider::Hide(bool shouldHide) {
    if (!_isInitialized) return;
    if (shouldHide) {
        binding_.sdk()->HideBanner(AdUnitId());
    } else {
        binding_.sdk()->ShowBanner(AdUnitId());
    }
}

void MaxBannerProvider::DestroyAd() {
    if (!_isInitialized) return;
    // Set even when nothing is showing, so that a load arriving later is refused. Nothing clears
    // it again.
    _shouldDisableAd = true;
    if (!_isShowing) return;
    _isShowing = false;
    binding_.sdk()->DestroyBanner(AdUnitId());
}

void MaxBannerProvider::RegisterMaxEvents() {
    platform::AdsMediationSdk::FormatEvents& events = binding_.sdk()->banner();
    // Loads of any ad unit, as the SDK's banner callbacks come.
    binding_.Subscribe(events.loaded, [this](const std::string&, const platform::AdInfo&) {
        if (_shouldDisableAd) {
            _canLoad = false;
            _isReady = false;
            return;
        }
        _canLoad = true;
        _isReady = true;
        // A copy, because the callback may call Load, which replaces the stored one while it runs.
        const AdEventDelegate success = currentSuccessDelegate_;
        if (success) success(AdEventResult(this, std::nullopt));
    });
    binding_.Subscribe(events.loadFailed, [this](const std::string&, const platform::AdError& error) {
        _canLoad = true;
        _isReady = false;
        const AdEventDelegate fail = currentFailDelegate_;
        if (fail) fail(AdEventResult(this, error.message));
    });
    binding_.Subscribe(events.revenuePaid, [this](const std::string& adUnitId, const platform::AdInfo& adInfo) {
        if (adUnitId != AdUnitId()) return;
        // The record lives only for this call, so a callback must copy what it wants to keep.
        const MaxImpressionData record(adInfo, AdType::Banner);
        const AdImpressionDelegate impression = currentImpressionDelegate_;
        if (impression) impression(&record, this);
    });
}

}  // namespace Quellix::Quvads
