// The ads stand-in's placeholder on the engine's UI, built through the SDK.

#include "platform/ads/UiAdOverlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdsMediationSdk.h"
#include "tests/engine/ui/UiFixture.h"

namespace platform {
namespace {

// Lets the SDK own the overlay while tests look at its parts through overlay_. Only hidden and
// reward events reach trace_, so the expected lists stay short.
class UiAdOverlayTest : public engine::testing::UiFixture {
protected:
    UiAdOverlayTest() {
        auto overlay = std::make_unique<UiAdOverlay>();
        overlay_ = overlay.get();
        AdsMediationSettings settings;
        settings.showSeconds = 3.0;
        sdk_ = std::make_unique<AdsMediationSdk>(mainThread_, settings, std::move(overlay));
        sdk_->rewarded().hidden.Add(
            [this](const std::string& unit, const AdInfo&) { trace_.push_back("hidden " + unit); });
        sdk_->interstitial().hidden.Add(
            [this](const std::string& unit, const AdInfo&) { trace_.push_back("hidden " + unit); });
        sdk_->rewardReceived().Add(
            [this](const std::string& unit, const AdReward&, const AdInfo&) { trace_.push_back("reward " + unit); });
        sdk_->InitializeSdk({"reward-1", "inter-1"});
        // Finishes initialization before a test body starts, as loads fail until then.
        Frame(1);
    }
    // Time passes for the SDK, the main thread runs what was posted, and the
    // engine ends its frame (where destroyed objects go).
    void Frame(double seconds) {
        sdk_->Update(seconds);
        mainThread_.RunPending();
        h_.Step();
        ui_.Layout();
    }
    void ShowRewarded() {
        sdk_->LoadRewardedAd("reward-1");
        Frame(1);
        // ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(sdk_->IsRewardedAdReady("reward-1"));
        sdk_->ShowRewardedAd("reward-1");
        // Places the new elements without a frame, which would take time off the countdown.
        ui_.Layout();
    }

    MainThreadCalls mainThread_;
    UiAdOverlay* overlay_ = nullptr;
    std::unique_ptr<AdsMediationSdk> sdk_;
    std::vector<std::string> trace_;
};

TEST_F(UiAdOverlayTest, ShowsKindUnitAndCountdownOnTopUntilWatchedThenGoes) {
    EXPECT_EQ(overlay_->root(), nullptr);
    ShowRewarded();
    ASSERT_NE(overlay_->root(), nullptr);
    EXPECT_EQ(overlay_->title()->text(), "Test ad: rewarded reward-1");
    EXPECT_EQ(overlay_->countdown()->text(), "3");
    ASSERT_NE(overlay_->skipButton(), nullptr);

    Frame(1.5);
    // With 1.5 of 3.0 seconds left the text reads 2, so a part of a second is not cut down to 1.
    EXPECT_EQ(overlay_->countdown()->text(), "2");
    Frame(1.5);
    EXPECT_EQ(overlay_->root(), nullptr);
    EXPECT_EQ(trace_, (std::vector<std::string>{"reward reward-1", "hidden reward-1"}));
}

TEST_F(UiAdOverlayTest, SkipTappedOverTheGameHidesWithoutReward) {
    // The game's own button under the skip button gets nothing.
    auto& gameButton = ImageBox("Game button", {0, 0, 400, 200}).gameObject().AddComponent<engine::Button>();
    int gameClicks = 0;
    gameButton.onClick().Add([&gameClicks] { ++gameClicks; });
    ShowRewarded();
    // The point lies inside the 400 by 200 game button and also under the skip button while the ad
    // is up, so one position serves both taps.
    Tap({340, 180});
    EXPECT_EQ(trace_, std::vector<std::string>{});  // hidden arrives on the main thread
    Frame(0);
    EXPECT_EQ(trace_, (std::vector<std::string>{"hidden reward-1"}));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(overlay_->root(), nullptr);
    // The same tap now reaches the game, which shows that nothing of the overlay still blocks
    // input.
    Tap({340, 180});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(UiAdOverlayTest, ProgrammaticClickSkipsAndANewAdBuildsAFreshOverlay) {
    // Loaded first so that the one-second frame in ShowRewarded delivers both ads, leaving this
    // one ready after the skip.
    sdk_->LoadInterstitial("inter-1");
    ShowRewarded();
    overlay_->skipButton()->onClick().Invoke();
    Frame(0);
    EXPECT_EQ(trace_, (std::vector<std::string>{"hidden reward-1"}));
    ASSERT_TRUE(sdk_->IsInterstitialReady("inter-1"));
    sdk_->ShowInterstitial("inter-1");
    ASSERT_NE(overlay_->root(), nullptr);
    EXPECT_EQ(overlay_->title()->text(), "Test ad: interstitial inter-1");
}

TEST(UiAdOverlayAlone, NoSkipButtonWhenTheAdCannotBeSkipped) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    UiAdOverlay overlay;
    // The empty function marks an ad that cannot be skipped, so no button is built.
    overlay.Show("interstitial", "inter-1", {});
    ASSERT_NE(overlay.root(), nullptr);
    EXPECT_EQ(overlay.skipButton(), nullptr);
    overlay.Hide();
    // The destroyed root goes at the end of a frame, so one must pass before the check.
    h.Step();
    EXPECT_EQ(overlay.root(), nullptr);
}

}  // namespace
}  // namespace platform
