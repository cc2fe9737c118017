#pragma once
// A provider of one ad format (a data asset; configured providers are made at
// run time). The feature talks to providers only through this base:
// IsReady answers whether an ad can be shown now, Load asks for an ad unless
// one is ready or a request is under way and reports through `success` or
// `fail` (each at most once per request), Show reports `attempt` just before
// showing, then `success`, `fail` and `impression`, each with the provider as
// the result's provider. Every frame the feature steps the provider's reload
// back-off, which calls Load when its wait is over.

#include "base/DateTime.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/ads/AdReloadHandler.h"
#include "framework/ads/AdTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quellix::Quvads {

struct QuvadsProviderConfig;

class AdProvider : public engine::ScriptableObject {
public:
    std::string Identifier;
    std::string Name;
    std::int32_t Priority = 0;
    std::int32_t DailyViewLimit = 0;
    double EventValue = 0;
    std::string ConfigurationValue1;
    std::string ConfigurationValue2;
    std::int32_t AvailabilityDelaySecondsInitial = 0;
    std::int32_t NoFillRetryDelaySeconds = 0;
    bool ShouldConsumeBeforeRequestingAgain = false;
    std::int32_t ShowAdRefillDelaySeconds = 0;

    std::shared_ptr<Quvads::AdReloadHandler> AdReloadHandler =
        std::make_shared<Quvads::AdReloadHandler>(std::vector<std::int32_t>{0, 30});
    AdLoadState State;

    virtual Quvads::AdType AdType() const = 0;
    virtual bool IsReady() const = 0;
    virtual void Setup() = 0;
    virtual void Load(AdEventDelegate success, AdEventDelegate fail) = 0;
    virtual void Show(AdEventDelegate attempt, AdEventDelegate success, AdEventDelegate fail,
                      AdImpressionDelegate impression) = 0;
    virtual void DestroyAd() = 0;
    virtual void Hide(bool shouldHide) = 0;
    virtual void Pause() {}
    virtual void Resume() {}
    // Steps the reload back-off; a due attempt calls Load and restarts the wait
    // whether or not a request went out.
    virtual void UpdateWithDeltaTime(float dt);

    void Initialise(const QuvadsProviderConfig& config) { SetConfigValues(config); }
    void SetConfigValues(const QuvadsProviderConfig& config);
    // Only from a provider with the same Identifier: its values and its reload handler.
    void UpdateValues(const AdProvider* newAdProvider);

    const AdEventDelegate& CurrentSuccessDelegate() const { return currentSuccessDelegate_; }
    const AdEventDelegate& CurrentFailDelegate() const { return currentFailDelegate_; }
    const AdImpressionDelegate& CurrentImpressionDelegate() const { return currentImpressionDelegate_; }
    float FillTimeElapsed() const { return fillTimeElapsed_; }
    float WaitTimeElapsed() const { return waitTimeElapsed_; }

protected:
    AdEventDelegate currentSuccessDelegate_;
    AdEventDelegate currentFailDelegate_;
    AdImpressionDelegate currentImpressionDelegate_;
    AdEventDelegate _RequestSuccessDelegate;
    AdEventDelegate _RequestFailDelegate;
    base::DateTime _FillStartTime;
    float fillTimeElapsed_ = -1;
    base::DateTime _WaitStartTime;
    float waitTimeElapsed_ = -1;
};
VORNAK_FIELDS(AdProvider, Identifier, Name, Priority, DailyViewLimit, EventValue, ConfigurationValue1,
              ConfigurationValue2, AvailabilityDelaySecondsInitial, NoFillRetryDelaySeconds,
              ShouldConsumeBeforeRequestingAgain, ShowAdRefillDelaySeconds)

class BannerAdProvider : public AdProvider {
public:
    Quvads::AdType AdType() const final { return AdType::Banner; }
    virtual bool IsShowing() const = 0;
};
VORNAK_FIELDS_DERIVED(BannerAdProvider, AdProvider)

class InterstitialAdProvider : public AdProvider {
public:
    Quvads::AdType AdType() const final { return AdType::Interstitial; }
};
VORNAK_FIELDS_DERIVED(InterstitialAdProvider, AdProvider)

class RewardedVideoAdProvider : public AdProvider {
public:
    Quvads::AdType AdType() const final { return AdType::RewardedVideo; }
};
VORNAK_FIELDS_DERIVED(RewardedVideoAdProvider, AdProvider)

}  // namespace Quellix::Quvads
