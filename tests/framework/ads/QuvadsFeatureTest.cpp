// The ads feature with recording providers: registration and priorities,
// the show failures it reports itself, formats switched on and off, the
// loading switch, and what pause, resume and the frame reach.

#include "framework/ads/QuvadsFeature.h"

#include "framework/device/SystemInfoUtility.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/FakeAdProviders.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace Quellix::Quvads {
namespace {

using Quellix::testing::MakeAsset;
using testing::FakeBannerProvider;
using testing::FakeInterstitialProvider;
using testing::FakeRewardedProvider;

// What a show reported.
struct ShowRecord {
    int attempts = 0, successes = 0, fails = 0;
    std::optional<std::string> info;
    // Null until a failure names a provider. Failures that the feature reports itself leave it
    // null.
    AdProvider* failProvider = nullptr;

    // These delegates write through the record's address, so it has to outlive the shows it is
    // passed to.
    AdEventDelegate Attempt() {
        return [this](const AdEventResult&) { ++attempts; };
    }
    AdEventDelegate Success() {
        return [this](const AdEventResult&) { ++successes; };
    }
    AdEventDelegate Fail() {
        // Keeps the text and provider of the latest failure only, while the counter covers all of
        // them.
        return [this](const AdEventResult& result) {
            ++fails;
            info = result.Info;
            failProvider = result.Provider.get();
        };
    }
};

class QuvadsFeatureTest : public ::testing::Test {
protected:
    // Creates the feature without starting it, so that a test can still change its flags before
    // calling Init.
    QuvadsFeatureTest() {
        h.Launch();
        feature = MakeAsset<QuvadsFeature>();
    }
    void Init() { feature->Init(context); }
    // Compares the whole message, and only among entries of the plain log type, so a longer line
    // that merely contains the text is not counted.
    int Logged(const std::string& line) const {
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    engine::testing::HeadlessEngine h;
    Quellix::testing::NullContext context;
    // Declared last and therefore released first, while the engine and the context still exist.
    engine::Ref<QuvadsFeature> feature;
};

TEST_F(QuvadsFeatureTest, ASecondProviderWithAKnownIdentifierUpdatesTheFirstAndKeepsOne) {
    Init();
    auto first = MakeAsset<FakeInterstitialProvider>("max-int", 5);
    auto again = MakeAsset<FakeInterstitialProvider>("max-int", 1);
    again->Name = "Renamed";
    feature->RegisterAdProvider(first.get());
    feature->RegisterAdProvider(again.get());
    ASSERT_EQ(feature->InterstitialAdHandler()->AdProviders().size(), 1u);
    // The first object stays registered and takes over the priority and name of the second, which
    // is itself never set up. Anyone holding the second object would be changing one that the
    // handler does not use.
    EXPECT_EQ(first->Priority, 1);
    EXPECT_EQ(first->Name, "Renamed");
    EXPECT_EQ(first->setups, 1);
    EXPECT_EQ(again->setups, 0);
    // Both registrations reach the handler and are announced, but only the first one counts as
    // registered below.
    EXPECT_EQ(Logged("REGISTERING AD PROVIDER FOR INTERSTITIAL VIDEO!!!"), 2);
    EXPECT_EQ(Logged("REGISTER AD PROVIDER: AD PROVIDER REGISTERED!"), 1);
    EXPECT_EQ(Logged("AD PROVIDERS COUNT: 1"), 1);
    // Null is accepted both by the feature and by the handler, and the line appears once over the
    // two calls.
    feature->RegisterAdProvider(nullptr);
    feature->InterstitialAdHandler()->RegisterAdProvider(nullptr);
    EXPECT_EQ(Logged("REGISTER AD PROVIDER: AD PROVIDER NULL!"), 1);
}

TEST_F(QuvadsFeatureTest, ShowsGoToTheReadyProviderOfLowestPriority) {
    Init();
    auto five = MakeAsset<FakeRewardedProvider>("five", 5, true);
    auto one = MakeAsset<FakeRewardedProvider>("one", 1, true);
    feature->RegisterAdProvider(five.get());
    feature->RegisterAdProvider(one.get());
    // The providers were registered as 5 and then 1, so without the sort the order of registration
    // could decide which one is shown.
    feature->RewardedVideoAdHandler()->SortAdProviders();
    ShowRecord record;
    feature->ShowRewardedVideoAd(record.Attempt(), record.Success(), record.Fail(), {});
    EXPECT_EQ(one->shows, 1);
    EXPECT_EQ(five->shows, 0);
    // Readiness is looked at when the show is requested, so the change takes effect without
    // sorting again.
    one->ready = false;
    feature->ShowRewardedVideoAd(record.Attempt(), record.Success(), record.Fail(), {});
    EXPECT_EQ(five->shows, 1) << "only the priority-5 one is ready";
    EXPECT_EQ(record.fails, 0);
    EXPECT_TRUE(feature->IsRewardedVideoAdAvailable());
    EXPECT_TRUE(feature->IsRewardedVideoAvailable(5, false));
    // Priority 1 exists but is not ready now, so asking for exactly that priority gives false.
    EXPECT_FALSE(feature->IsRewardedVideoAvailable(1, false));
    // No provider has priority 7. With true as the second argument the ready provider of priority
    // 5 is enough for a yes.
    EXPECT_TRUE(feature->IsRewardedVideoAvailable(7, true));
}

TEST_F(QuvadsFeatureTest, ShowsWithoutAReadyProviderOrWithTheFormatOffFailWithTheirTexts) {
    Init();
    auto notReady = MakeAsset<FakeInterstitialProvider>("int", 0, false);
    feature->RegisterAdProvider(notReady.get());
    struct Case {
        const char* name;
        bool rewarded;
        bool disable;
        const char* info;
    };
    // The first two cases have the format on but nothing ready to show, and the last two switch
    // the format off. The text tells the two situations apart.
    const Case cases[] = {
        {"no rewarded provider", true, false, "No available AdProviders"},
        {"interstitial not ready", false, false, "No available AdProviders"},
        {"rewarded off", true, true, "RV not enabled"},
        {"interstitial off", false, true, "Interstitial not enabled"},
    };
    for (const Case& c : cases) {
        const AdType type = c.rewarded ? AdType::RewardedVideo : AdType::Interstitial;
        if (c.disable) feature->DisableAds(type);
        ShowRecord record;
        if (c.rewarded) {
            feature->ShowRewardedVideoAd(record.Attempt(), record.Success(), record.Fail(), {});
        } else {
            feature->ShowInterstitialAd(record.Attempt(), record.Success(), record.Fail(), {});
        }
        EXPECT_EQ(record.fails, 1) << c.name;
        EXPECT_EQ(record.info, c.info) << c.name;
        // The feature refuses these shows itself, before any provider is involved, so none is
        // named.
        EXPECT_EQ(record.failProvider, nullptr) << c.name;
        EXPECT_EQ(record.attempts + record.successes, 0) << c.name;
        // Switches the format back on, so that each case starts with it enabled whatever the one
        // before did.
        feature->EnableAds(type);
    }
    EXPECT_EQ(notReady->shows, 0);
    // Both formats are enabled again, but the provider is still not ready, so this show fails as
    // well and the empty fail callback must not be called.
    feature->ShowInterstitialAd({}, {}, {}, {});  // no fail callback: nothing to call
}

TEST_F(QuvadsFeatureTest, DisabledFormatsGetNoHandlerAtStartAndTakeNoProviders) {
    // Set before Init, because that is where the handlers of the enabled formats are made.
    feature->isInterstitialEnabled = false;
    feature->isBannerEnabled = false;
    Init();
    EXPECT_NE(feature->RewardedVideoAdHandler(), nullptr);
    EXPECT_EQ(feature->InterstitialAdHandler(), nullptr);
    EXPECT_EQ(feature->BannerAdHandler(), nullptr);
    // There is no banner handler at all here, and the question must still be answered with false.
    EXPECT_FALSE(feature->IsBannerAdActive());

    auto interstitial = MakeAsset<FakeInterstitialProvider>("int", 0, true);
    // Creates the missing handler but drops the provider, since the format is still off.
    feature->RegisterAdProvider(interstitial.get());
    ASSERT_NE(feature->InterstitialAdHandler(), nullptr) << "the handler is made even for a disabled format";
    EXPECT_TRUE(feature->InterstitialAdHandler()->AdProviders().empty());
    EXPECT_FALSE(feature->IsInterstitialAdAvailable());

    feature->EnableAds(AdType::Interstitial);
    // Enabling the format does not bring back the provider dropped above, so it has to be
    // registered again.
    feature->RegisterAdProvider(interstitial.get());
    feature->InterstitialAdHandler()->SortAdProviders();
    EXPECT_TRUE(feature->IsInterstitialAdAvailable());
    // The value matches no ad type, and the call must pass without effect.
    feature->EnableAds(static_cast<AdType>(9));  // no such format: nothing
}

TEST_F(QuvadsFeatureTest, ProvidersAreSteppedOnlyOnceLoadingStartedAndOnlyForEnabledFormats) {
    Init();
    auto rewarded = MakeAsset<FakeRewardedProvider>("rv", 0);
    auto interstitial = MakeAsset<FakeInterstitialProvider>("int", 0);
    auto banner = MakeAsset<FakeBannerProvider>("banner", 0);
    // The three pointers have different types, so the list names the base type to make each
    // convert to it.
    for (AdProvider* provider : std::initializer_list<AdProvider*>{rewarded.get(), interstitial.get(), banner.get()}) {
        feature->RegisterAdProvider(provider);
        // No adapter runs in this test, so reloading is started by hand. It lets the first update
        // that reaches a provider lead to a load.
        provider->AdReloadHandler->StartReloadingAds();
    }
    // The formats are enabled and the providers are reloading, yet nothing is stepped: the
    // feature's own loading switch is a separate condition.
    feature->OnUpdate(0.1f);
    EXPECT_EQ(rewarded->updates + interstitial->updates, 0) << "not loading yet";
    feature->StartLoadingRewardedVideoAds();
    feature->OnUpdate(0.1f);
    EXPECT_EQ(rewarded->updates, 1);
    EXPECT_EQ(rewarded->loads, 1);
    // The switch is kept for each format, so starting the rewarded ads leaves the interstitials
    // alone.
    EXPECT_EQ(interstitial->updates, 0);
    feature->StartLoadingInterstitialAds();
    // Disabling wins over a loading switch that is already on, so the rewarded count stays at 1
    // below.
    feature->DisableAds(AdType::RewardedVideo);
    feature->OnUpdate(0.1f);
    EXPECT_EQ(rewarded->updates, 1) << "disabled";
    EXPECT_EQ(interstitial->updates, 1);

    feature->OnPause();
    feature->OnResume();
    // The rewarded format is still disabled, so pause and resume pass it by as the update did.
    EXPECT_EQ(rewarded->pauses + rewarded->resumes, 0);
    EXPECT_EQ(interstitial->pauses, 1);
    EXPECT_EQ(interstitial->resumes, 1);
    // Banners do hear of pause and resume, although the update never steps them.
    EXPECT_EQ(banner->pauses, 1);
    EXPECT_EQ(banner->resumes, 1);
    EXPECT_EQ(banner->updates, 0) << "banners are not stepped";
}

TEST_F(QuvadsFeatureTest, ConfiguredProvidersGoToTheHandlerOfTheirOwnFormat) {
    platform::AndroidDeviceSettings settings;
    settings.apiLevel = 30;
    SystemInfoUtility::Forget();
    Quellix::testing::AttachedDevice device(settings);
    Init();
    QuvadsProviderConfig config;
    config.ClassName = "MaxRewardedProvider";
    config.IsEnabled = true;
    config.Identifier = "rv";
    // Copied from the first one and thus enabled too. Only the class name and the identifier
    // change.
    QuvadsProviderConfig misnamed = config;
    misnamed.ClassName = "MaxBannerProvider";  // listed among rewarded ones: still a banner
    misnamed.Identifier = "banner";
    feature->UpdateProviderConfigs({config, misnamed});
    // Exactly one entry: the banner listed beside it must not end up among the rewarded providers.
    ASSERT_EQ(feature->RewardedVideoAdHandler()->SortedAdProviders().size(), 1u);
    EXPECT_EQ(feature->RewardedVideoAdHandler()->SortedAdProviders()[0]->Identifier, "rv");
    ASSERT_EQ(feature->BannerAdHandler()->AdProviders().size(), 1u);
    EXPECT_EQ(feature->BannerAdHandler()->AdProviders()[0]->Identifier, "banner");
    // The cache keeps both configurations, whichever handler their providers went to.
    EXPECT_EQ(feature->CachedProviderConfigs().size(), 2u);
    EXPECT_EQ(feature->RewardedVideoAdHandler()->SortedAdProviders()[0]->State.AdReadyStateString(), "ready")
        << "no SDK bound: never set up, nothing asked yet";
    SystemInfoUtility::Forget();
}

TEST_F(QuvadsFeatureTest, WithLocalProvidersConfigurationsAreNotRead) {
    // Chosen before Init, which acts on it: with local providers the feature would start its
    // assigned adapter, and here there is none.
    feature->SetShouldUseLocalAdProviders(true);
    Init();  // no adapter assigned: nothing started
    EXPECT_EQ(Logged("INITIALIZING MAX SDK!"), 0);
    QuvadsProviderConfig config;
    // A class that does not exist, with the entry enabled. The empty cache below shows that the
    // list was passed over before any of it was stored.
    config.ClassName = "NoSuchProvider";
    config.IsEnabled = true;
    feature->UpdateProviderConfigs({config});
    EXPECT_TRUE(feature->CachedProviderConfigs().empty());
}

}  // namespace
}  // namespace Quellix::Quvads
