/*
 * Draws the ad test buttons and turns each ad's callbacks into log lines and label text. A press
 * builds three callbacks tied to one label and passes them to the feature. They may run much
 * later, and each overwrites the label, which the next GUI pass draws.
 */
#include "framework/ads/AdDebug.h"

#include "engine/debuggui/DebugGui.h"
#include "framework/ambit/Log.h"

namespace Quellix::Quvads {
namespace {

std::string ProviderText(const AdEventResult& result) {
    return result.Provider ? result.Provider->Name : std::string();
}

}  // namespace

// The member pointer picks which label the callbacks write, so both ad formats share this code.
// With prefix "RV" and a provider named "X", a success reads "RV Success: X"; a failure's error
// text goes to the log only.
AdDebug::Outcomes AdDebug::OutcomesFor(const std::string& prefix, std::string AdDebug::*label) {
    // A callback that comes after the overlay has gone only logs.
    const engine::Ref<AdDebug> self(this);
    const auto make = [self, label](std::string outcomePrefix, bool failure) -> AdEventDelegate {
        return [self, label, outcomePrefix = std::move(outcomePrefix), failure](const AdEventResult& result) {
            std::string text = outcomePrefix + ProviderText(result);
            Ambit::Log::Verbose("{0}", text);
            if (failure) Ambit::Log::Verbose("Error: {0}", result.Info.value_or(""));
            if (self) (*self).*label = std::move(text);
        };
    };
    return {make(prefix + " Attempt: ", false), make(prefix + " Success: ", false), make(prefix + " Fail: ", true)};
}

void AdDebug::OnGUI() {
    if (!Enabled || !feature) return;
    if (engine::DebugGui::Button({10, 10, 300, 80}, "REWARDED VIDEO AD")) {
        Outcomes rv = OutcomesFor("RV", &AdDebug::_rvLabel);
        feature->ShowRewardedVideoAd(rv.attempt, rv.success, rv.fail, [](const ImpressionDataObject*, AdProvider*) {});
    }
    engine::DebugGui::Label({310, 10, 100, 80}, _rvLabel);
    if (engine::DebugGui::Button({10, 100, 300, 80}, "INTERSTITIAL AD")) {
        Outcomes interstitial = OutcomesFor("Interstitial", &AdDebug::_interstitialLabel);
        feature->ShowInterstitialAd(interstitial.attempt, interstitial.success, interstitial.fail,
                                    [](const ImpressionDataObject*, AdProvider*) {});
    }
    engine::DebugGui::Label({310, 100, 100, 80}, _interstitialLabel);
    if (engine::DebugGui::Button({10, 190, 300, 80}, "BANNER AD")) {
        feature->StartShowingBannerAds();
        // Starting banners takes no callbacks, so the label tells of the request, not its outcome.
        _bannerLabel = "Starting Banner Ads";
    }
    engine::DebugGui::Label({310, 190, 100, 80}, _bannerLabel);
}

}  // namespace Quellix::Quvads
