#pragma once
// The game's access to ads: a static facade over the registered
// AdsManagerComponent (see there for the rules). While none is registered,
// or once it is gone, every call takes its default: shows fail at once, the
// queries answer false, 0 or none, and the load states report "notmet"
// with no no-fill cause. Main thread.

#include "engine/object/Ref.h"
#include "framework/ads/AdProvider.h"
#include "framework/ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vornak::Ads {

class AdsManagerComponent;

class AdsManager {
public:
    using Callback = std::function<void()>;

    AdsManager() = delete;

    static void SetManager(AdsManagerComponent* manager);
    static AdsManagerComponent* Manager();

    static void ShowInterstitial(const std::string& source, Callback success, Callback fail);
    static void ShowRV(const std::string& source, Callback success, Callback fail, const std::string& reward,
                       std::int32_t itemsGained);
    static bool IsDeathAdsAvailable();
    static void ResetDeathAdsTimer();
    static bool IsAdShowing();
    static std::int32_t TotalBannerAdImpressionsToday();
    static std::int32_t TotalInterstitialAdImpressionsToday();
    static std::int32_t TotalRVAdImpressionsToday();
    static Quellix::Quvads::AdLoadState InterstitialAdState();
    static Quellix::Quvads::AdLoadState RewardedVideoAdState();
    static engine::Ref<Quellix::Quvads::AdProvider> GetAdProviderWithType(Quellix::Quvads::AdType adType);
};

}  // namespace Vornak::Ads
