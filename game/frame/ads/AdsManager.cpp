/*
 * Forwards static calls to whichever component is registered at that moment; the pointer is looked
 * up anew for each call and not kept here. Registration also gives analytics its readers, which
 * are functions of this facade and so take the same route. The load states go one step further,
 * through the component's provider lookup, and have a fallback of their own when that yields
 * nothing.
 */
#include "game/frame/ads/AdsManager.h"

#include "game/frame/ads/AdsManagerComponent.h"
#include "game/frame/analytics/AdsReadings.h"
#include "game/frame/global/RegisteredManager.h"

namespace Vornak::Ads {
namespace {

using Quellix::Quvads::AdLoadState;
using Quellix::Quvads::AdType;

using Registered = Global::RegisteredManager<AdsManagerComponent>;

// An empty provider covers two cases: no component is registered, or the component has no provider
// for this type. Callers can't tell them apart.
AdLoadState StateOf(AdType adType) {
    const engine::Ref<Quellix::Quvads::AdProvider> provider = AdsManager::GetAdProviderWithType(adType);
    return provider ? provider->State : AdsReadings::kNothingToShow;
}

}  // namespace

// The readers are not bound to this manager: each one looks up the registered component when it is
// called. They are passed by position, and the three counters share one signature, so swapping two
// of them would still compile.
void AdsManager::SetManager(AdsManagerComponent* manager) {
    Registered::Set(manager);
    // What the analytics events read of the ads is the facade's.
    AdsReadings::SetReaders({&IsAdShowing, &InterstitialAdState, &RewardedVideoAdState, &TotalBannerAdImpressionsToday,
                             &TotalInterstitialAdImpressionsToday, &TotalRVAdImpressionsToday});
}
AdsManagerComponent* AdsManager::Manager() { return Registered::Get(); }

// With no component, fail runs before this call returns, so callers must be ready for it at once.
// An empty fail is allowed, and success is then dropped.
void AdsManager::ShowInterstitial(const std::string& source, Callback success, Callback fail) {
    if (AdsManagerComponent* manager = Manager()) {
        manager->ShowInterstitial(source, std::move(success), std::move(fail));
    } else if (fail) {
        fail();
    }
}

// The reward text and item count only travel on to the impression log. Granting the reward is the
// job of the success callback.
void AdsManager::ShowRV(const std::string& source, Callback success, Callback fail, const std::string& reward,
                        std::int32_t itemsGained) {
    if (AdsManagerComponent* manager = Manager()) {
        manager->ShowRV(source, std::move(success), std::move(fail), reward, itemsGained);
    } else if (fail) {
        fail();
    }
}

bool AdsManager::IsDeathAdsAvailable() {
    const AdsManagerComponent* manager = Manager();
    return manager != nullptr && manager->IsDeathAdsAvailable();
}

void AdsManager::ResetDeathAdsTimer() {
    if (AdsManagerComponent* manager = Manager()) manager->ResetDeathAdsTimer();
}

bool AdsManager::IsAdShowing() {
    const AdsManagerComponent* manager = Manager();
    return manager != nullptr && manager->IsAdShowing();
}

// The count lives in the component, so a 0 here may mean either no impressions or no component.
std::int32_t AdsManager::TotalBannerAdImpressionsToday() {
    const AdsManagerComponent* manager = Manager();
    return manager != nullptr ? manager->TotalBannerAdImpressionsToday() : 0;
}

std::int32_t AdsManager::TotalInterstitialAdImpressionsToday() {
    const AdsManagerComponent* manager = Manager();
    return manager != nullptr ? manager->TotalInterstitialAdImpressionsToday() : 0;
}

std::int32_t AdsManager::TotalRVAdImpressionsToday() {
    const AdsManagerComponent* manager = Manager();
    return manager != nullptr ? manager->TotalRVAdImpressionsToday() : 0;
}

AdLoadState AdsManager::InterstitialAdState() { return StateOf(AdType::Interstitial); }
AdLoadState AdsManager::RewardedVideoAdState() { return StateOf(AdType::RewardedVideo); }

engine::Ref<Quellix::Quvads::AdProvider> AdsManager::GetAdProviderWithType(AdType adType) {
    const AdsManagerComponent* manager = Manager();
    return manager != nullptr ? manager->GetAdProviderWithType(adType) : engine::Ref<Quellix::Quvads::AdProvider>();
}

}  // namespace Vornak::Ads
