#pragma once
// The MAX rewarded ad: a show succeeds only when both the reward and the
// close are reported, the second within 1 s (game time) of the first;
// otherwise its fail callback is called once, 1 s after the first of the
// two. A countdown acts only on the show that started it.

#include "engine/routine/Routine.h"
#include "framework/ads/MaxFullScreenProvider.h"

#include <cstdint>

namespace Quellix::Quvads {

class MaxRewardedProvider final : public MaxFullScreenProvider<RewardedVideoAdProvider> {
public:
    bool IsAdLoaded() const override;
    void Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
              AdImpressionDelegate impression) override;

    void AttemptSuccessCallback();
    // Clears the three flags and the show's success and fail callbacks.
    void OnCallbacksTriggered();
    void ClearRVEndFlags();
    void ClearLoadAndShowFlags();

private:
    const char* SetUpLogLine() const override { return "MAX REWARDED PROVIDER INITIALIZED!!!"; }
    void OnSetUp() override { PublishAvailability(); }
    void RegisterMaxEvents() override;
    // Whether or not an ad is on show or ready.
    bool RequestOnForcedReload() override {
        PublishAvailability();
        return true;
    }
    void SdkLoad() override;
    void PublishAvailability() const;
    void OnShowEnd();
    engine::Routine NoRewardCountdown(std::uint64_t show);

    bool _rewardedFlag = false;
    bool _closedFlag = false;
    bool _failCountdownStartedFlag = false;
    // Counts shows, so a countdown recognises its own.
    std::uint64_t show_ = 0;
};
VORNAK_FIELD_TABLE(MaxRewardedProvider, VORNAK_BASE(AdProvider), VORNAK_FIELD(_multitaskInactiveTimeInSeconds))

}  // namespace Quellix::Quvads
