// The banner handler on a running root: the no-provider countdown on game
// time, hidden banners, the rejected load results, repeated loads, stopping
// for good and the impressions it raises.

#include "framework/ads/BannerAdHandler.h"

#include "engine/object/GameObject.h"
#include "framework/app/ApplicationContext.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/FakeAdProviders.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quellix::Quvads {
namespace {

using Quellix::testing::MakeAsset;
using testing::FakeBannerProvider;
using testing::FakeInterstitialProvider;

// Drives a banner handler on a headless engine, with recording fakes as its ad providers. The
// constructor launches a scene whose root carries the application context, and the tests step the
// engine to move game time on, which is what lets the retry countdown run. Tests play the SDK's
// part by invoking callbacks held by the fake, then read the fake's counters and the engine log.
// Log counts accumulate over a whole test, so the expected numbers are running totals.
class BannerAdHandlerTest : public ::testing::Test {
protected:
    BannerAdHandlerTest() : h(engine::testing::HeadlessEngine::WithDebugBuild(true)) {
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
    }
    // The destructor body runs before the members are destroyed, so the dispatcher is shut down
    // while the engine and the handler still exist.
    ~BannerAdHandlerTest() override { GlobalDispatcher::Shutdown(); }

    // Counts the entries that contain the text, not the occurrences within them: each entry adds 0
    // or 1.
    int Logged(const std::string& text) const {
        int count = 0;
        for (const engine::LogEntry& entry : h.logged()) count += entry.message.find(text) != std::string::npos;
        return count;
    }
    // Converts at 60 steps a second. Adding 0.5 before the cast rounds to the nearest step, so 30
    // s gives 1800 even if the product falls slightly short of a whole number.
    void StepSeconds(double seconds) { h.Step(static_cast<std::int64_t>(seconds * 60 + 0.5)); }

    engine::testing::HeadlessEngine h;
    // Declared after the engine and therefore destroyed before it.
    BannerAdHandler handler;
};

TEST_F(BannerAdHandlerTest, WithoutProvidersItWarnsAndTriesAgainEvery30SecondsOneCountdownAtATime) {
    handler.StartShowingBannerAds();
    EXPECT_EQ(Logged("No banner ads providers."), 1);
    handler.StartShowingBannerAds();  // a second start during the countdown
    EXPECT_EQ(Logged("No banner ads providers."), 2);
    StepSeconds(29.5);
    EXPECT_EQ(Logged("No banner ads providers."), 2) << "one countdown runs";
    // Now 30.5 s after both starts. A countdown of its own for the second start would add two
    // warnings here instead of one.
    StepSeconds(1);
    EXPECT_EQ(Logged("No banner ads providers."), 3);
    StepSeconds(30);
    EXPECT_EQ(Logged("No banner ads providers."), 4);

    // Registered at about 60.5 s. The tries came at about 30 and 60 s, so the one due near 90 s is
    // the first that can find it.
    auto banner = MakeAsset<FakeBannerProvider>("banner", 0, true);
    handler.RegisterAdProvider(banner.get());
    StepSeconds(30);
    EXPECT_EQ(banner->loads, 1) << "a provider registered meanwhile is found at the next try";
    handler.StopShowingBannerAds();
    StepSeconds(60);
    EXPECT_EQ(Logged("No banner ads providers."), 4);
}

TEST_F(BannerAdHandlerTest, ABannerHiddenBeforeItLoadsStaysHiddenUntilShownAgain) {
    auto banner = MakeAsset<FakeBannerProvider>("banner", 0, true);
    handler.RegisterAdProvider(banner.get());
    handler.ToggleBannerAdVisiblity(false);
    handler.StartShowingBannerAds();
    ASSERT_EQ(banner->loads, 1);
    banner->loadSuccess(AdEventResult(banner.get(), std::nullopt));
    EXPECT_EQ(handler.ActiveProvider(), banner.get());
    EXPECT_EQ(banner->shows, 0);
    handler.ToggleBannerAdVisiblity(true);
    // One recorded call, with false: the earlier wish to hide was kept by the handler and did not
    // reach the provider, which had no banner up yet.
    EXPECT_EQ(banner->hides, std::vector<bool>{false});
}

TEST_F(BannerAdHandlerTest, LoadResultsThatDoNotFitAreLoggedAndDropped) {
    auto banner = MakeAsset<FakeBannerProvider>("banner", 0, false);
    auto other = MakeAsset<FakeBannerProvider>("other", 0, true);
    auto interstitial = MakeAsset<FakeInterstitialProvider>("int", 0, true);
    handler.RegisterAdProvider(banner.get());
    handler.StartShowingBannerAds();
    struct Case {
        AdProvider* provider;
        const char* error;
    };
    // Each entry gets past the check that stops the one before it: no provider at all, then the
    // awaited provider while it is not ready, then a ready provider that was never registered.
    const Case cases[] = {
        {nullptr, "Error: expecting provider to be non-null"},
        {banner.get(), "Error: expecting a ready ad provider here."},
        {other.get(), "Loaded wrong ad provider"},
    };
    for (const Case& c : cases) {
        handler.OnAdLoadSuccess(AdEventResult(c.provider, std::nullopt));
        EXPECT_EQ(Logged(c.error), 1) << c.error;
    }
    // The one fetched is not a banner provider.
    BannerAdHandler mixed;
    // Registration accepts a provider of another format, and its load is started too. The mismatch
    // is noticed only when the load result arrives.
    mixed.RegisterAdProvider(interstitial.get());
    mixed.StartShowingBannerAds();
    interstitial->loadSuccess(AdEventResult(interstitial.get(), std::nullopt));
    EXPECT_EQ(Logged("Error: expecting a banner ad provider here"), 1);
    EXPECT_EQ(handler.ActiveProvider(), nullptr);
    EXPECT_EQ(mixed.ActiveProvider(), nullptr);
    // Three direct calls and the one through the second handler: the line is logged for rejected
    // results as well.
    EXPECT_EQ(Logged("Banner Ad Manager: On Ad Received"), 4);
}

TEST_F(BannerAdHandlerTest, RepeatedLoadsShowAgainStopDestroysAndImpressionsAreRaised) {
    auto banner = MakeAsset<FakeBannerProvider>("banner", 0, true);
    handler.RegisterAdProvider(banner.get());
    int impressions = 0;
    handler.OnAdImpressionReceivedHandler.Add([&](const ImpressionDataObject&, AdProvider& from) {
        EXPECT_EQ(&from, banner.get());
        ++impressions;
    });
    handler.StartShowingBannerAds();
    banner->loadSuccess(AdEventResult(banner.get(), std::nullopt));
    EXPECT_TRUE(handler.IsShowingBannerAd());
    const ImpressionDataObject impression;
    // Only this first call has both the impression data and the provider, so it alone raises the
    // event.
    banner->showImpression(&impression, banner.get());
    banner->showImpression(nullptr, banner.get());
    banner->showImpression(&impression, nullptr);
    EXPECT_EQ(impressions, 1) << "none on either side is ignored";

    banner->showing = false;
    banner->loadSuccess(AdEventResult(banner.get(), std::nullopt));
    EXPECT_EQ(banner->shows, 2) << "the SDK's next load shows again";

    handler.StopShowingBannerAds();
    EXPECT_EQ(banner->destroys, 2) << "every provider, and the active one once more";
    EXPECT_EQ(handler.ActiveProvider(), nullptr);
    // The fake can still call back after the stop, so the handler itself has to ignore the result.
    banner->loadSuccess(AdEventResult(banner.get(), std::nullopt));
    EXPECT_EQ(banner->shows, 2) << "stopped: later loads are ignored";
}

}  // namespace
}  // namespace Quellix::Quvads
