#pragma once
// The ads mediation SDK: initialise with an SDK key and ad units, consent
// settings, a banner, interstitial and rewarded ads (load, is ready, show,
// hide). The stand-in fills a load after `loadDelaySeconds` with the chance
// `fillRate` (otherwise the no-fill error 204), shows a placeholder over the
// window (AdOverlay) for `showSeconds` or until skipped, and reports
// displayed, revenue paid (the impression), the reward (rewarded ads watched
// to the end) and hidden. A banner refreshes every `bannerRefreshSeconds`.
//
// Every callback runs on the main thread through MainThreadCalls, never
// inside the call that caused it; the state the callbacks report (ready,
// initialised) changes when they run. Time passes through Update, which the
// owner calls once a frame with the unscaled frame time. Main thread only.

#include "base/Event.h"
#include "platform/MainThreadCalls.h"
#include "platform/ads/AdOverlay.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace platform {

struct AdInfo {
    std::string adUnitId;
    std::string format;  // "banner", "interstitial" or "rewarded"
    std::string networkName = "StandIn";
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Where a banner is placed on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

struct BannerColor {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const BannerColor&) const = default;
};

// How a show of an ad unit ends, scripted per ad unit by tests (a watched
// rewarded ad ends with the reward and hidden, an interstitial with hidden).
enum class ShowEnding { Watched, HiddenOnly, RewardOnly, DisplayFailed };

// The Audience Network SDK's data-processing options as last set.
struct DataProcessingOptions {
    std::vector<std::string> options;
    int country = 0;
    int state = 0;
    bool operator==(const DataProcessingOptions&) const = default;
};

struct AdsMediationSettings {
    double initializeDelaySeconds = 0.1;
    double loadDelaySeconds = 1.0;
    double fillRate = 1.0;
    double showSeconds = 3.0;
    double bannerRefreshSeconds = 30.0;
    double revenue = 0.0005;
    AdReward reward{"coins", 1};
    std::uint32_t seed = 1;
};

class AdsMediationSdk {
public:
    static constexpr int kNoFill = 204;
    static constexpr int kNotReady = -24;
    static constexpr int kDisplayFailed = -23;

    struct FormatEvents {
        base::Event<const std::string&, const AdInfo&> loaded;
        base::Event<const std::string&, const AdError&> loadFailed;
        base::Event<const std::string&, const AdInfo&> displayed;
        base::Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
        base::Event<const std::string&, const AdInfo&> clicked;
        base::Event<const std::string&, const AdInfo&> hidden;
        base::Event<const std::string&, const AdInfo&> revenuePaid;
    };

    AdsMediationSdk(MainThreadCalls& mainThread, AdsMediationSettings settings,
                    std::unique_ptr<AdOverlay> overlay = std::make_unique<NullAdOverlay>());

    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    void InitializeSdk(std::vector<std::string> adUnits = {});
    bool IsInitialized() const { return initialized_; }
    base::Event<>& initialized() { return initializedEvent_; }

    void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
    void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
    void ShowCreativeDebugger() { creativeDebugger_ = true; }
    void SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
        dataProcessingOptions_ = DataProcessingOptions{std::move(options), country, state};
    }

    void CreateBanner(const std::string& adUnitId, BannerPosition position = BannerPosition::BottomCenter);
    void SetBannerBackgroundColor(const std::string& adUnitId, BannerColor color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);

    // Scripted outcomes of an ad unit: every later load of it fails with
    // `failCode` (none: it fills, whatever the fill rate), every show ends so.
    void ScriptLoads(const std::string& adUnitId, std::optional<int> failCode) {
        Unit& unit = units_[adUnitId];
        unit.loadsScripted = true;
        unit.scriptedFailCode = failCode;
    }
    void ScriptShows(const std::string& adUnitId, ShowEnding ending) { units_[adUnitId].ending = ending; }

    void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, "interstitial"); }
    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) { Show(adUnitId, "interstitial"); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, "rewarded"); }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(adUnitId, "rewarded"); }

    // Ends the ad on show early (the overlay's skip button): hidden, and no reward.
    void Skip();
    void Update(double seconds);

    FormatEvents& banner() { return banner_; }
    FormatEvents& interstitial() { return interstitial_; }
    FormatEvents& rewarded() { return rewarded_; }
    base::Event<const std::string&, const AdReward&, const AdInfo&>& rewardReceived() { return rewardReceived_; }

    // What the program set, for tests.
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }
    const std::vector<std::string>& adUnits() const { return adUnits_; }
    std::optional<bool> hasUserConsent() const { return hasUserConsent_; }
    std::optional<bool> doNotSell() const { return doNotSell_; }
    bool creativeDebugger() const { return creativeDebugger_; }
    bool bannerVisible(const std::string& adUnitId) const;
    std::optional<BannerPosition> bannerPosition(const std::string& adUnitId) const;
    std::optional<BannerColor> bannerBackground(const std::string& adUnitId) const;
    const std::optional<DataProcessingOptions>& dataProcessingOptions() const { return dataProcessingOptions_; }
    // Load calls made for the ad unit (also those the SDK ignored).
    int loadCalls(const std::string& adUnitId) const;
    bool showing() const { return showing_.has_value(); }

private:
    struct Unit {
        std::string format;
        bool ready = false;
        std::optional<double> loadDueIn;
        bool bannerCreated = false;
        bool bannerVisible = false;
        BannerPosition position = BannerPosition::BottomCenter;
        std::optional<BannerColor> background;
        bool loadsScripted = false;
        std::optional<int> scriptedFailCode;
        ShowEnding ending = ShowEnding::Watched;
        int loadCalls = 0;
    };
    struct Showing {
        std::string adUnitId;
        std::string format;
        double left = 0;
        ShowEnding ending = ShowEnding::Watched;
    };

    void Load(const std::string& adUnitId, const std::string& format);
    bool IsReady(const std::string& adUnitId) const;
    void Show(const std::string& adUnitId, const std::string& format);
    void FinishLoad(const std::string& adUnitId, Unit& unit);
    void EndShow(ShowEnding ending);
    FormatEvents& EventsOf(const std::string& format);
    AdInfo InfoOf(const std::string& adUnitId, const std::string& format) const;
    // Posts `call` to the main thread; it is dropped when the SDK has gone by then.
    template <typename Call>
    void Post(Call call);

    MainThreadCalls& mainThread_;
    const AdsMediationSettings settings_;
    std::unique_ptr<AdOverlay> overlay_;
    std::mt19937 random_;
    std::shared_ptr<AdsMediationSdk*> self_;

    std::string sdkKey_;
    std::string userId_;
    std::vector<std::string> adUnits_;
    std::optional<double> initializeDueIn_;
    bool initialized_ = false;
    std::optional<bool> hasUserConsent_;
    std::optional<bool> doNotSell_;
    bool creativeDebugger_ = false;
    std::optional<DataProcessingOptions> dataProcessingOptions_;
    std::map<std::string, Unit, std::less<>> units_;
    std::optional<Showing> showing_;

    base::Event<> initializedEvent_;
    FormatEvents banner_, interstitial_, rewarded_;
    base::Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived_;
};

}  // namespace platform
