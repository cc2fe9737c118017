/*
 * Joins the shared full-screen logic to the SDK's interstitial calls and events. A request ends in
 * loaded or loadFailed, and a show in hidden or displayFailed; each outcome updates the state
 * flags and calls the stored callback. Observers hear that an ad is available after a load, and
 * that it is not after a show ends or fails.
 */
#include "framework/ads/MaxInterstitialProvider.h"

#include "framework/ads/AdAvailabilityEvents.h"

namespace Quellix::Quvads {

bool MaxInterstitialProvider::IsAdLoaded() const {
    // Asks the SDK at every call instead of keeping a flag; without a bound SDK the answer is
    // false.
    return binding_.sdk() != nullptr && binding_.sdk()->IsInterstitialReady(AdUnitId());
}

void MaxInterstitialProvider::Publish(bool isAvailable) {
    Observing::GlobalObserver::NotifyObservers(OnInterstitialAvailabilityChangedEvent(isAvailable));
}

void MaxInterstitialProvider::SdkLoad() { binding_.sdk()->LoadInterstitial(AdUnitId()); }

void MaxInterstitialProvider::Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                                   AdImpressionDelegate impression) {
    // A refused show has already called `fail` inside BeginShow. An accepted one has its callbacks
    // stored before the SDK is called, so its events can find them.
    if (BeginShow(attempt, success, fail, impression)) binding_.sdk()->ShowInterstitial(AdUnitId());
}

// The SDK's events cover the whole format, so each handler first drops those of other ad units.
void MaxInterstitialProvider::RegisterMaxEvents() {
    platform::AdsMediationSdk::FormatEvents& events = binding_.sdk()->interstitial();
    binding_.Subscribe(events.loaded, [this](const std::string& adUnitId, const platform::AdInfo&) {
        if (adUnitId != AdUnitId()) return;
        // Comes before the callback, which then sees the ready state and the measured fill time.
        TakeLoaded();
        CallRequest(_RequestSuccessDelegate, std::nullopt);
        Publish(true);
        ClearRequestCallbacks();
    });
    binding_.Subscribe(events.loadFailed, [this](const std::string& adUnitId, const platform::AdError& error) {
        if (adUnitId != AdUnitId()) return;
        // Allows requests again, so the next Load can ask the SDK once more.
        TakeLoadFailed(error);
        CallRequest(_RequestFailDelegate, error.message);
        ClearRequestCallbacks();
    });
    binding_.Subscribe(events.displayed, [this](const std::string& adUnitId, const platform::AdInfo&) {
        if (adUnitId == AdUnitId()) _isShowing = true;
    });
    binding_.Subscribe(events.displayFailed,
                       [this](const std::string& adUnitId, const platform::AdError& error, const platform::AdInfo&) {
                           if (adUnitId != AdUnitId()) return;
                           Publish(false);
                           // Both flags are reset before the callback, so that it can request a
                           // new ad at once.
                           _canLoadAd = true;
                           _isShowing = false;
                           // Taken out and cleared before the call: a callback that starts another
                           // show stores new delegates, which clearing afterwards would wipe.
                           const AdEventDelegate fail = std::move(currentFailDelegate_);
                           currentSuccessDelegate_ = {};
                           currentFailDelegate_ = {};
                           CallShow(fail, error.message);
                       });
    binding_.Subscribe(events.hidden, [this](const std::string& adUnitId, const platform::AdInfo&) {
        if (adUnitId != AdUnitId()) return;
        _canLoadAd = true;
        _isShowing = false;
        // The impression callback is not cleared with these two, so revenue reported after closing
        // still reaches it.
        const AdEventDelegate success = std::move(currentSuccessDelegate_);
        currentSuccessDelegate_ = {};
        currentFailDelegate_ = {};
        CallShow(success, std::nullopt);
        // Sent after the success callback, whereas a display failure is published before its fail
        // callback.
        Publish(false);
    });
    binding_.Subscribe(events.revenuePaid, [this](const std::string& adUnitId, const platform::AdInfo& adInfo) {
        if (adUnitId == AdUnitId()) ReportImpression(adInfo);
    });
}

}  // namespace Quellix::Quvads
