/*
 * Drives the ads SDK with a hand-fed clock and a hand-drained main-thread queue, so its delays and
 * callbacks can be checked without waiting. Make builds an SDK whose events and overlay calls
 * append text to one shared trace. Frame advances the SDK, runs the callbacks it posted and hands
 * back the trace, leaving it empty for the next step. A test that shows an ad needs Make,
 * Initialize, a load and enough time for that load, in that order.
 */
#include "platform/ads/AdsMediationSdk.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Records what the SDK asks of the overlay, and keeps its skip button.
class RecordingOverlay final : public AdOverlay {
public:
    explicit RecordingOverlay(std::vector<std::string>& trace) : trace_(trace) {}
    void Show(const std::string& format, const std::string& adUnitId, std::function<void()> skip) override {
        trace_.push_back("overlay shows " + format + " " + adUnitId);
        skip_ = std::move(skip);
    }
    void Hide() override { trace_.push_back("overlay hides"); }
    // Records nothing, so countdown updates cannot add entries to the exact traces the tests
    // compare.
    void SetSecondsLeft(double) override {}
    std::function<void()>& skip() { return skip_; }

private:
    std::vector<std::string>& trace_;
    std::function<void()> skip_;
};

class AdsMediationSdkTest : public ::testing::Test {
protected:
    // Tests that loop over cases call this again for a fresh SDK; assigning sdk_ destroys the
    // previous one, while the queue and the trace stay.
    void Make(AdsMediationSettings settings = {}) {
        auto overlay = std::make_unique<RecordingOverlay>(trace_);
        // The raw pointer is taken before the move empties the local. It is valid only while the
        // SDK that now owns the overlay lives.
        overlay_ = overlay.get();
        sdk_ = std::make_unique<AdsMediationSdk>(mainThread_, settings, std::move(overlay));
        for (auto* events : {&sdk_->interstitial(), &sdk_->rewarded(), &sdk_->banner()}) {
            events->loaded.Add(
                [this](const std::string& unit, const AdInfo& info) { Trace("loaded " + unit + " " + info.format); });
            events->loadFailed.Add([this](const std::string& unit, const AdError& error) {
                Trace("load failed " + unit + " " + std::to_string(error.code));
            });
            events->displayed.Add([this](const std::string& unit, const AdInfo&) { Trace("displayed " + unit); });
            events->displayFailed.Add([this](const std::string& unit, const AdError& error, const AdInfo&) {
                Trace("display failed " + unit + " " + error.message);
            });
            events->hidden.Add([this](const std::string& unit, const AdInfo&) { Trace("hidden " + unit); });
            events->revenuePaid.Add([this](const std::string& unit, const AdInfo& info) {
                Trace("revenue " + unit + " " + info.networkName);
            });
        }
        sdk_->rewardReceived().Add([this](const std::string& unit, const AdReward& reward, const AdInfo&) {
            Trace("reward " + unit + " " + std::to_string(reward.amount) + " " + reward.label);
        });
        sdk_->initialized().Add([this] { Trace("initialized"); });
    }
    void Trace(std::string entry) { trace_.push_back(std::move(entry)); }
    // Time passes, then the main thread runs what was posted.
    std::vector<std::string> Frame(double seconds = 0) {
        // Update comes first so that the callbacks it posts run in the same frame. Entries made
        // before the call, such as an overlay shown at once, are returned too.
        sdk_->Update(seconds);
        mainThread_.RunPending();
        return std::exchange(trace_, {});
    }
    void Initialize() {
        sdk_->InitializeSdk({"banner-1", "inter-1", "reward-1"});
        // One second outlasts the default start-up delay, and dropping the result keeps
        // "initialized" out of later traces.
        Frame(1);
    }

    // The queue and the trace are declared before sdk_ and so destroyed after it, which keeps what
    // the SDK and its overlay refer to alive.
    MainThreadCalls mainThread_;
    std::vector<std::string> trace_;
    RecordingOverlay* overlay_ = nullptr;
    std::unique_ptr<AdsMediationSdk> sdk_;
};

TEST_F(AdsMediationSdkTest, InitialisesAfterItsDelayAndLoadsOnlyThen) {
    Make();
    sdk_->SetSdkKey("sdk-key");
    sdk_->LoadInterstitial("inter-1");
    // A load before initialization fails with code -1, and even that is reported through the
    // queue.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"load failed inter-1 -1"}));
    sdk_->InitializeSdk({"inter-1"});
    EXPECT_FALSE(sdk_->IsInitialized());
    // The first 0.05 seconds fall short of the delay and the second 0.05 complete it, so the event
    // belongs to the second frame alone.
    EXPECT_TRUE(Frame(0.05).empty());
    EXPECT_EQ(Frame(0.05), (std::vector<std::string>{"initialized"}));
    EXPECT_TRUE(sdk_->IsInitialized());
    EXPECT_EQ(sdk_->adUnits(), (std::vector<std::string>{"inter-1"}));
    EXPECT_EQ(sdk_->sdkKey(), "sdk-key");
}

TEST_F(AdsMediationSdkTest, LoadsFillAfterTheDelayAtTheFillRate) {
    const std::pair<double, const char*> cases[] = {{1.0, "loaded inter-1 interstitial"},
                                                    {0.0, "load failed inter-1 204"}};
    for (const auto& [fillRate, outcome] : cases) {
        SCOPED_TRACE(fillRate);
        Make({.loadDelaySeconds = 2.0, .fillRate = fillRate});
        Initialize();
        sdk_->LoadInterstitial("inter-1");
        // With a delay of 2.0, 1.5 seconds bring no callback; the next 0.5 reach it exactly.
        EXPECT_TRUE(Frame(1.5).empty());
        EXPECT_EQ(Frame(0.5), (std::vector<std::string>{outcome}));
        EXPECT_EQ(sdk_->IsInterstitialReady("inter-1"), fillRate == 1.0);
    }
}

TEST_F(AdsMediationSdkTest, PartialFillRateFillsSomeLoads) {
    Make({.loadDelaySeconds = 0.0, .fillRate = 0.5, .seed = 7});
    Initialize();
    int filled = 0;
    for (int i = 0; i < 200; ++i) {
        // A new unit in each round keeps an earlier fill from being counted again.
        const std::string unit = "inter-" + std::to_string(i);
        sdk_->LoadInterstitial(unit);
        Frame(0);
        filled += sdk_->IsInterstitialReady(unit) ? 1 : 0;
    }
    // At a rate of 0.5 about 100 of the 200 loads should fill. The bounds leave 40 either way,
    // more than five standard deviations of about 7, and the fixed seed repeats the draw.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(AdsMediationSdkTest, InterstitialShowsTheOverlayThenHides) {
    Make({.showSeconds = 3.0});
    Initialize();
    sdk_->LoadInterstitial("inter-1");
    Frame(1);
    sdk_->ShowInterstitial("inter-1");
    EXPECT_EQ(trace_, (std::vector<std::string>{"overlay shows interstitial inter-1"}))
        << "callbacks wait for the main thread";
    // The overlay entry is still there because no Frame has taken it yet; this zero-second frame
    // only adds the two callbacks.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"overlay shows interstitial inter-1", "displayed inter-1",
                                                 "revenue inter-1 StandIn"}));
    EXPECT_TRUE(sdk_->showing());
    // Showing uses up the loaded ad, which is why the second show below fails.
    EXPECT_FALSE(sdk_->IsInterstitialReady("inter-1"));
    EXPECT_TRUE(Frame(2.5).empty());
    EXPECT_EQ(Frame(0.5), (std::vector<std::string>{"overlay hides", "hidden inter-1"}));
    sdk_->ShowInterstitial("inter-1");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"display failed inter-1 The ad is not ready"}));
}

TEST_F(AdsMediationSdkTest, RewardOnlyWhenWatchedToTheEnd) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped);
        Make({.showSeconds = 3.0});
        Initialize();
        sdk_->LoadRewardedAd("reward-1");
        Frame(1);
        sdk_->ShowRewardedAd("reward-1");
        Frame(1);
        if (skipped) {
            // The first call fetches the stored function and the second runs it, one second into a
            // three-second ad.
            overlay_->skip()();
            EXPECT_EQ(Frame(), (std::vector<std::string>{"overlay hides", "hidden reward-1"}));
        } else {
            // The second already watched plus these two reach 3.0, and the reward is reported
            // before hidden.
            EXPECT_EQ(Frame(2),
                      (std::vector<std::string>{"overlay hides", "reward reward-1 1 coins", "hidden reward-1"}));
        }
        EXPECT_FALSE(sdk_->showing());
    }
}

TEST_F(AdsMediationSdkTest, OneAdAtATime) {
    Make();
    Initialize();
    sdk_->LoadInterstitial("inter-1");
    sdk_->LoadRewardedAd("reward-1");
    Frame(1);
    sdk_->ShowInterstitial("inter-1");
    sdk_->ShowRewardedAd("reward-1");
    const auto trace = Frame();
    // The interstitial's own entries come earlier in this frame, so only the last one is compared.
    EXPECT_EQ(trace.back(), "display failed reward-1 Another ad is showing");
    // A refused show leaves the ad loaded for a later try.
    EXPECT_TRUE(sdk_->IsRewardedAdReady("reward-1"));
}

TEST_F(AdsMediationSdkTest, BannerLoadsRefreshesAndPaysWhileShown) {
    Make({.loadDelaySeconds = 1.0, .bannerRefreshSeconds = 10.0});
    Initialize();
    sdk_->CreateBanner("banner-1");
    EXPECT_EQ(Frame(1), (std::vector<std::string>{"loaded banner-1 banner"}));
    sdk_->ShowBanner("banner-1");
    EXPECT_TRUE(sdk_->bannerVisible("banner-1"));
    EXPECT_TRUE(Frame(9).empty());
    // The refresh is counted from the load: 9 + 1 = 10 seconds. Revenue comes with a refresh while
    // visible; neither the first load nor ShowBanner paid.
    EXPECT_EQ(Frame(1), (std::vector<std::string>{"loaded banner-1 banner", "revenue banner-1 StandIn"}));
    sdk_->HideBanner("banner-1");
    // A hidden banner keeps reloading but earns nothing.
    EXPECT_EQ(Frame(10), (std::vector<std::string>{"loaded banner-1 banner"}));
    sdk_->DestroyBanner("banner-1");
    EXPECT_TRUE(Frame(10).empty());
}

TEST_F(AdsMediationSdkTest, CallbacksOfAGoneSdkAreDropped) {
    Make();
    Initialize();
    sdk_->LoadInterstitial("inter-1");
    // Update alone posts the loaded callback without running it, so it is still queued when the
    // SDK goes. A callback that reached into the destroyed SDK would touch freed memory.
    sdk_->Update(1);
    sdk_.reset();
    EXPECT_EQ(mainThread_.pending(), 1u);
    mainThread_.RunPending();
    EXPECT_EQ(mainThread_.pending(), 0u);
    EXPECT_TRUE(trace_.empty());
}

TEST_F(AdsMediationSdkTest, ConsentSettingsAreKept) {
    Make();
    EXPECT_FALSE(sdk_->hasUserConsent().has_value());
    sdk_->SetHasUserConsent(false);
    sdk_->SetDoNotSell(true);
    sdk_->ShowCreativeDebugger();
    sdk_->SetUserId("device-1");
    // An unset optional is not equal to false, so this tells a refusal from no answer.
    EXPECT_EQ(sdk_->hasUserConsent(), false);
    EXPECT_EQ(sdk_->doNotSell(), true);
    EXPECT_TRUE(sdk_->creativeDebugger());
    EXPECT_EQ(sdk_->userId(), "device-1");
}

}  // namespace
}  // namespace platform
