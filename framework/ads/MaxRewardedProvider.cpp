/*
 * Runs a rewarded ad whose success needs two SDK events, the reward and the closing, in either
 * order. Show clears the flags of the previous show and takes a new show number; each event raises
 * its flag and goes through OnShowEnd, which starts a one-second countdown and tries for success.
 * Whichever outcome comes first empties both stored delegates, so the other can no longer be
 * reported. A display failure bypasses this and reports at once.
 */
#include "framework/ads/MaxRewardedProvider.h"

#include "engine/log/Debug.h"
#include "engine/routine/Waits.h"
#include "framework/ads/AdAvailabilityEvents.h"
#include "framework/app/ApplicationContext.h"

namespace Quellix::Quvads {

bool MaxRewardedProvider::IsAdLoaded() const {
    return binding_.sdk() != nullptr && binding_.sdk()->IsRewardedAdReady(AdUnitId());
}

void MaxRewardedProvider::PublishAvailability() const {
    // Sends the SDK's present answer rather than a fixed value, so it can be called after any
    // change.
    Observing::GlobalObserver::NotifyObservers(OnRewardedVideoAvailabilityChangedEvent(IsReady()));
}

void MaxRewardedProvider::SdkLoad() { binding_.sdk()->LoadRewardedAd(AdUnitId()); }

void MaxRewardedProvider::Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                               AdImpressionDelegate impression) {
    if (!BeginShow(attempt, success, fail, impression)) return;
    // Flags and number change before the SDK call, so events from this show start clean. If show
    // 4's countdown is still waiting when show 5 begins, it finds 4 against 5 and ends.
    ClearRVEndFlags();
    ++show_;
    binding_.sdk()->ShowRewardedAd(AdUnitId());
}

void MaxRewardedProvider::ClearRVEndFlags() {
    _rewardedFlag = false;
    _closedFlag = false;
    _failCountdownStartedFlag = false;
}

// Must run before the outcome's callback, which may start a show whose delegates and flags would
// otherwise be wiped.
void MaxRewardedProvider::OnCallbacksTriggered() {
    ClearRVEndFlags();
    currentSuccessDelegate_ = {};
    currentFailDelegate_ = {};
}

void MaxRewardedProvider::ClearLoadAndShowFlags() {
    _canLoadAd = true;
    _isShowing = false;
    PublishAvailability();
}

void MaxRewardedProvider::AttemptSuccessCallback() {
    // With the reward first, the first call sees only the rewarded flag and returns; the closing
    // event then completes the pair and the success is called.
    if (!_rewardedFlag || !_closedFlag || !currentSuccessDelegate_) return;
    const AdEventDelegate success = currentSuccessDelegate_;
    OnCallbacksTriggered();
    CallShow(success, std::nullopt);
}

void MaxRewardedProvider::OnShowEnd() {
    ClearLoadAndShowFlags();
    // The countdown needs the application root to run on. Without it a missing second event is
    // never reported as a failure, though success still works.
    if (ApplicationContext::Instance() != nullptr) {
        ApplicationContext::StaticStartRoutine(NoRewardCountdown(show_));
    } else {
        engine::Debug::LogWarning("No application root: the rewarded show's countdown cannot run");
    }
    AttemptSuccessCallback();
}

// Reports a failure when the second event does not come within a second. An empty fail delegate
// after the wait means that an outcome was already delivered, as a success in the meantime clears
// it.
engine::Routine MaxRewardedProvider::NoRewardCountdown(std::uint64_t show) {
    // The flag limits a show to one countdown, although both of its events ask for one.
    if (_failCountdownStartedFlag || !currentFailDelegate_) co_return;
    _failCountdownStartedFlag = true;
    const engine::Ref<MaxRewardedProvider> self(this);
    co_await engine::WaitForSeconds{1.0f};
    // Gone, or a later show has begun: this countdown is over.
    if (!self || show != show_ || !currentFailDelegate_) co_return;
    std::string info;
    // The text names the event that is missing: with only the closing seen after one second, it
    // says that the rewarded callback was not called.
    if (_rewardedFlag) {
        info = "RV closed callback was not called";
    } else if (_closedFlag) {
        info = "RV rewarded callback was not called";
    }
    // Copied first, because the next call empties the stored delegate.
    const AdEventDelegate fail = currentFailDelegate_;
    OnCallbacksTriggered();
    CallShow(fail, std::move(info));
}

void MaxRewardedProvider::RegisterMaxEvents() {
    platform::AdsMediationSdk::FormatEvents& events = binding_.sdk()->rewarded();
    binding_.Subscribe(events.loaded, [this](const std::string& adUnitId, const platform::AdInfo&) {
        if (adUnitId != AdUnitId()) return;
        TakeLoaded();
        // Published before the request callback here, while the interstitial does so after it.
        PublishAvailability();
        CallRequest(_RequestSuccessDelegate, std::nullopt);
        ClearRequestCallbacks();
    });
    binding_.Subscribe(events.loadFailed, [this](const std::string& adUnitId, const platform::AdError& error) {
        if (adUnitId != AdUnitId()) return;
        TakeLoadFailed(error);
        // A failed load is published too, with whatever readiness the SDK reports then.
        PublishAvailability();
        CallRequest(_RequestFailDelegate, error.message);
        ClearRequestCallbacks();
    });
    binding_.Subscribe(events.displayed, [this](const std::string& adUnitId, const platform::AdInfo&) {
        if (adUnitId == AdUnitId()) _isShowing = true;
    });
    binding_.Subscribe(events.displayFailed,
                       [this](const std::string& adUnitId, const platform::AdError& error, const platform::AdInfo&) {
                           if (adUnitId != AdUnitId()) return;
                           _canLoadAd = true;
                           _isShowing = false;
                           // No flags or countdown are involved, since an ad that was not
                           // displayed has no reward or closing to wait for.
                           const AdEventDelegate fail = currentFailDelegate_;
                           currentSuccessDelegate_ = {};
                           currentFailDelegate_ = {};
                           CallShow(fail, error.message);
                       });
    binding_.Subscribe(events.hidden, [this](const std::string& adUnitId, const platform::AdInfo&) {
        if (adUnitId != AdUnitId()) return;
        // This handler and the reward handler raise their own flag before the shared step, which
        // reads both; that makes their order irrelevant.
        _closedFlag = true;
        OnShowEnd();
    });
    binding_.Subscribe(binding_.sdk()->rewardReceived(),
                       [this](const std::string& adUnitId, const platform::AdReward&, const platform::AdInfo&) {
                           if (adUnitId != AdUnitId()) return;
                           _rewardedFlag = true;
                           OnShowEnd();
                       });
    binding_.Subscribe(events.revenuePaid, [this](const std::string& adUnitId, const platform::AdInfo& adInfo) {
        // The end of a show leaves the impression callback stored, so late revenue is still
        // reported. ReportImpression takes it out, so it runs at most once per show.
        if (adUnitId == AdUnitId()) ReportImpression(adInfo);
    });
}

}  // namespace Quellix::Quvads
