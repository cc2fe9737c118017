/*
 * Answers each ad query by calling the matching function of a per-engine reader set, or with a
 * fixed fallback when that function is empty. The set is made on first use. Results are not cached
 * here, so two calls in a row may differ if the ads change between them.
 */
#include "game/frame/analytics/AdsReadings.h"

#include "game/frame/global/EngineScoped.h"

#include <memory>
#include <utility>

namespace Vornak {
namespace {

AdsReadings::Readers& Current() {
    return Global::EngineScoped<AdsReadings::Readers>::GetOrMake(
        [] { return std::make_unique<AdsReadings::Readers>(); });
}

template <class T>
T Read(const std::function<T()>& reader, T fallback) {
    return reader ? reader() : fallback;
}

}  // namespace

// The whole set is replaced: a member left empty in the new readers goes back to its fallback, not
// to the earlier reader.
void AdsReadings::SetReaders(Readers readers) { Current() = std::move(readers); }
bool AdsReadings::IsAdShowing() { return Read(Current().isAdShowing, false); }
AdsReadings::AdLoadState AdsReadings::InterstitialAdState() {
    return Read(Current().interstitialAdState, kNothingToShow);
}
AdsReadings::AdLoadState AdsReadings::RewardedVideoAdState() {
    return Read(Current().rewardedVideoAdState, kNothingToShow);
}
std::int32_t AdsReadings::TotalBannerAdImpressionsToday() { return Read(Current().bannerImpressionsToday, 0); }
std::int32_t AdsReadings::TotalInterstitialAdImpressionsToday() {
    return Read(Current().interstitialImpressionsToday, 0);
}
std::int32_t AdsReadings::TotalRVAdImpressionsToday() { return Read(Current().rewardedImpressionsToday, 0); }

}  // namespace Vornak
