#pragma once
// The ads debug overlay: while Enabled, three buttons on the debug GUI show a
// rewarded video, an interstitial or start the banners through the feature,
// each with a label telling the last outcome and its provider.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "framework/ads/QuvadsFeature.h"

#include <string>

namespace Quellix::Quvads {

class AdDebug : public engine::Component {
public:
    engine::Ref<QuvadsFeature> feature;
    bool Enabled = false;

    void SetRewardedVideoLabel(std::string text) { _rvLabel = std::move(text); }
    void SetInterstitialLabel(std::string text) { _interstitialLabel = std::move(text); }
    void SetBannerLabel(std::string text) { _bannerLabel = std::move(text); }
    void ToggleDebug() { Enabled = !Enabled; }

    const std::string& RewardedVideoLabel() const { return _rvLabel; }
    const std::string& InterstitialLabel() const { return _interstitialLabel; }
    const std::string& BannerLabel() const { return _bannerLabel; }

protected:
    void OnGUI() override;

private:
    // Callbacks that log each outcome with `prefix` and write it to `label`.
    struct Outcomes {
        AdEventDelegate attempt, success, fail;
    };
    Outcomes OutcomesFor(const std::string& prefix, std::string AdDebug::*label);

    std::string _rvLabel = "-";
    std::string _interstitialLabel = "-";
    std::string _bannerLabel = "-";
};

}  // namespace Quellix::Quvads
