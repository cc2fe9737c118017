/*
 * Runs the banner cycle: starting copies the provider list, asks the first provider to load, and
 * shows the banner when the load is reported. Without a provider a countdown repeats the copy and
 * the request. The fetching flag is tested both before a request and when a load arrives, so a
 * stop also silences loads still under way.
 */
#include "framework/ads/BannerAdHandler.h"

#include "engine/routine/Waits.h"
#include "framework/ambit/Log.h"
#include "framework/app/IContext.h"
#include "framework/threading/GlobalDispatcher.h"

namespace Quellix::Quvads {
namespace {

constexpr std::string_view kTag = "BannerAdHandler";

}  // namespace

// The handler holds the only shared owner, so the weak copy in a countdown expires when the
// handler is destroyed.
BannerAdHandler::BannerAdHandler() : self_(std::make_shared<BannerAdHandler*>(this)) {}

void BannerAdHandler::StartShowingBannerAds() {
    shouldFetchAds_ = true;
    RefreshQuvadsProviders();
    FetchNextProvider();
}

void BannerAdHandler::FetchNextProvider() {
    if (!shouldFetchAds_) return;
    // Only the first entry counts: a null there means no provider, even when others follow.
    if (activeProviders_.empty() || !activeProviders_.front()) {
        Log::Warning(kTag, "No banner ads providers.", "yellow");
        TryStartCountdownNoFillFetch();
        return;
    }
    // Kept before Load, because OnAdLoadSuccess accepts only this provider. The empty failure
    // callback means that a failed load starts nothing here.
    currentlyFetchingProvider_ = activeProviders_.front();
    currentlyFetchingProvider_->Load([this](const AdEventResult& result) { OnAdLoadSuccess(result); }, {});
}

void BannerAdHandler::TryStartCountdownNoFillFetch() {
    if (isCountingdownForNoFillFetch_) return;
    GlobalDispatcher::Invoke([this] {
        IContext* const context = GlobalContext::Get();
        if (context == nullptr) return;
        // Set here as well: a second request before the routine's first step starts none.
        isCountingdownForNoFillFetch_ = true;
        context->StartRoutine(CountdownNoFillFetch());
    });
}

engine::Routine BannerAdHandler::CountdownNoFillFetch() {
    const std::weak_ptr<BannerAdHandler*> alive = self_;
    isCountingdownForNoFillFetch_ = true;
    co_await engine::WaitForSeconds{static_cast<float>(BannerAdsNoProviderTimeout)};
    if (alive.expired()) co_return;
    // Lowered before the fetch, which may need to start the next countdown and could not while
    // this is set. After a stop the fetch returns at once and the chain ends.
    isCountingdownForNoFillFetch_ = false;
    RefreshQuvadsProviders();
    FetchNextProvider();
}

void BannerAdHandler::OnAdLoadSuccess(const AdEventResult& result) {
    Log::Verbose(kTag, "Banner Ad Manager: On Ad Received");
    if (!shouldFetchAds_) return;
    AdProvider* const provider = result.Provider.get();
    const char* rejection = nullptr;
    // The cast comes before the null test because a null pointer simply casts to null. The tests
    // below start with null since the later ones use the provider.
    auto* const banner = dynamic_cast<BannerAdProvider*>(provider);
    if (provider == nullptr) {
        rejection = "Error: expecting provider to be non-null";
    } else if (!provider->IsReady()) {
        rejection = "Error: expecting a ready ad provider here.";
    } else if (provider != currentlyFetchingProvider_.get()) {
        rejection = "Loaded wrong ad provider";
    } else if (banner == nullptr) {
        rejection = "Error: expecting a banner ad provider here";
    }
    if (rejection != nullptr) {
        Log::Error(kTag, rejection, "red");
        return;
    }
    // Recorded even while banners are hidden, so that ToggleBannerAdVisiblity has a provider to
    // act on later.
    activeProvider_ = banner;
    if (isHidingBannerAd_) return;
    banner->Show({}, {}, {}, [this](const ImpressionDataObject* impression, AdProvider* from) {
        OnAdImpressionReceivedEventHandler(impression, from);
    });
}

void BannerAdHandler::StopShowingBannerAds() {
    // Lowered first, so a load reported while the providers are being destroyed is ignored.
    shouldFetchAds_ = false;
    for (const engine::Ref<AdProvider>& provider : adProviders_) {
        if (provider) provider->DestroyAd();
    }
    RemoveActiveProvider();
}

void BannerAdHandler::RemoveActiveProvider() {
    if (activeProvider_) activeProvider_->DestroyAd();
    activeProvider_ = nullptr;
}

void BannerAdHandler::ToggleBannerAdVisiblity(bool isVisible) {
    isHidingBannerAd_ = !isVisible;
    if (activeProvider_) activeProvider_->Hide(!isVisible);
}

bool BannerAdHandler::IsShowingBannerAd() const { return activeProvider_ && activeProvider_->IsShowing(); }

}  // namespace Quellix::Quvads
