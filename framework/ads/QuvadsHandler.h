#pragma once
// One ad format's handler: its providers in registration order and sorted by
// ascending Priority (a stable sort, rebuilt by SortAdProviders), and the
// impression event that banners report through.

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "framework/ads/AdProvider.h"

#include <vector>

namespace Quellix::Quvads {

class QuvadsHandler {
public:
    virtual ~QuvadsHandler() = default;

    base::Event<const ImpressionDataObject&, AdProvider&> OnAdImpressionReceivedHandler;

    virtual void Update(float) {}
    virtual void Pause() {}
    virtual void Resume() {}

    // A provider with a registered Identifier updates that one; else it is set up and appended (not sorted).
    void RegisterAdProvider(AdProvider* adProvider);
    void SortAdProviders();
    // Ignored when either argument is none.
    void OnAdImpressionReceivedEventHandler(const ImpressionDataObject* impressionData, AdProvider* provider);

    const std::vector<engine::Ref<AdProvider>>& AdProviders() const { return adProviders_; }
    const std::vector<engine::Ref<AdProvider>>& SortedAdProviders() const { return sortedAdProviders_; }

protected:
    void PauseProviders();
    void ResumeProviders();

    std::vector<engine::Ref<AdProvider>> adProviders_;
    std::vector<engine::Ref<AdProvider>> sortedAdProviders_;
};

// The rewarded-video and interstitial handlers: idle until StartLoadingAds,
// then every frame each provider runs its reload back-off.
class FullScreenAdHandler : public QuvadsHandler {
public:
    void Update(float dt) override { UpdateProviders(dt); }
    void Pause() override { PauseProviders(); }
    void Resume() override { ResumeProviders(); }

    bool IsLoading() const { return _IsLoading; }
    void StartLoadingAds() { _IsLoading = true; }
    void UpdateProviders(float dt);
    bool IsAdAvailable() const { return GetAvailableAd() != nullptr; }
    // The first ready provider in priority order; none when none is ready.
    AdProvider* GetAvailableAd() const;
    // Providers of that priority (with `includeLowerPriority`, also those of a lower Priority value).
    bool IsAdForPlacementReady(std::int32_t priority, bool includeLowerPriority) const;

private:
    bool _IsLoading = false;
};

class RewardedVideoAdHandler final : public FullScreenAdHandler {};
class InterstitialAdHandler final : public FullScreenAdHandler {};

}  // namespace Quellix::Quvads
