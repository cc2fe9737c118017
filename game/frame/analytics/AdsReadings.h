#pragma once
// What the analytics events read of the ads: whether a full-screen ad
// shows, the load states of the two full-screen formats and the day's paid
// impressions. The ads facade, whose folder stands above this one, gives
// its readers when its component registers (SetReaders); until then no ad
// shows, none is ready ("notmet", no fill cause) and none was counted. Kept
// per engine. Main thread.

#include "framework/ads/AdTypes.h"

#include <cstdint>
#include <functional>

namespace Vornak {

class AdsReadings {
public:
    using AdLoadState = Quellix::Quvads::AdLoadState;

    struct Readers {
        std::function<bool()> isAdShowing;
        std::function<AdLoadState()> interstitialAdState;
        std::function<AdLoadState()> rewardedVideoAdState;
        std::function<std::int32_t()> bannerImpressionsToday;
        std::function<std::int32_t()> interstitialImpressionsToday;
        std::function<std::int32_t()> rewardedImpressionsToday;
    };

    // The state of a format with nothing to show.
    static constexpr AdLoadState kNothingToShow{Quellix::Quvads::AdReadyState::NotMet,
                                                Quellix::Quvads::AdNoFillCause::None};

    AdsReadings() = delete;

    static void SetReaders(Readers readers);
    static bool IsAdShowing();
    static AdLoadState InterstitialAdState();
    static AdLoadState RewardedVideoAdState();
    static std::int32_t TotalBannerAdImpressionsToday();
    static std::int32_t TotalInterstitialAdImpressionsToday();
    static std::int32_t TotalRVAdImpressionsToday();
};

}  // namespace Vornak
