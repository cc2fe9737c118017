// A headless run of the authored ads feature, adapter and providers on the
// ads stand-in: a rewarded show and an interstitial, the banner at the top
// with its impressions reaching the feature and the attribution journal,
// the back-off the SDK sees with no fill, and no SDK load calls while ads
// are ready.

#include "framework/ads/QuvadsFeature.h"

#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "framework/ads/QuvAdsMaxAdapter.h"
#include "framework/app/ApplicationContext.h"
#include "framework/registry/FrameworkAssets.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/analytics/InstallAttributionSdk.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

namespace Quellix::Quvads {
namespace {

// These names must match the units in the authored provider assets, because the SDK keeps its load
// counts and banner state under them.
constexpr const char* kRewardedUnit = "rewarded-stand-in-unit";
constexpr const char* kInterstitialUnit = "interstitial-stand-in-unit";
constexpr const char* kBannerUnit = "banner-stand-in-unit";
constexpr float kFrame = 1.0f / 60;

// Points the engine at the project's own asset folder, so the feature and its providers are loaded
// as authored, not built by the test.
engine::testing::HeadlessEngine::Options ProjectAssets() {
    engine::testing::HeadlessEngine::Options options = engine::testing::HeadlessEngine::WithDebugBuild(true);
    options.assetsPath = engine::testing::SourceDir() / "assets";
    return options;
}

// Wires the authored feature to a simulated SDK and an attribution journal, then plays time frame
// by frame while noting when each full-screen unit is asked to load.
class AuthoredAdsRun {
public:
    // The order matters: asset types are registered before the scene is launched, the journal is
    // attached to the SDK before any advert can show, and the adapter has its SDK before Init sets
    // the feature going.
    explicit AuthoredAdsRun(platform::AdsMediationSettings settings) : h(ProjectAssets()) {
        FrameworkAssets::Register(h.engine().resources());
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        sdk = std::make_unique<platform::AdsMediationSdk>(calls, settings);
        attribution = std::make_unique<platform::InstallAttributionSdk>(h.engine().files(), h.folder() / "attribution");
        attribution->AttachAds(*sdk);
        attribution->GetInstance("attribution-key").SubscribeAdImpressions();
        feature = engine::Resources::Load<QuvadsFeature>("Framework/Features/Quvads");
        // The feature's mediation has to be a QuvAdsMaxAdapter; the cast gives null for any other
        // type, and the next line uses the result.
        adapter = dynamic_cast<QuvAdsMaxAdapter*>(feature->Mediation());
        adapter->BindSdk(sdk.get());
        Quellix::testing::NullContext context;
        feature->Init(context);
    }
    // Undoes the links before the members go. The adapter is a loaded asset that outlives the SDK
    // here, so it must not keep the pointer.
    ~AuthoredAdsRun() {
        attribution->DetachAds();
        adapter->BindSdk(nullptr);
        GlobalDispatcher::Shutdown();
    }

    // Adding 0.5 rounds to whole frames: 2.9 s become 174 and 0.2 s become 12. Within a frame,
    // calls queued earlier run first, then the SDK, the feature and the engine, so what the SDK
    // queues during its update waits for the next frame.
    void Seconds(double seconds) {
        for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0; --i) {
            calls.RunPending();
            sdk->Update(kFrame);
            feature->OnUpdate(kFrame);
            h.Step();
            now += kFrame;
            for (const char* unit : {kRewardedUnit, kInterstitialUnit}) {
                const int count = sdk->loadCalls(unit);
                auto& times = loadTimes[unit];
                // A unit gets at most one time per frame, however far its count rose. The first
                // lookup creates a count of 0, so the first load is seen too.
                if (count > seen[unit]) times.push_back(now);
                seen[unit] = count;
            }
        }
    }
    int AdImpressionsJournalled() const {
        int count = 0;
        // The comparison adds 1 for each matching journal line.
        for (const auto& line : attribution->journal().Read()) count += line["call"] == "AdImpression";
        return count;
    }

    // Declared before everything that uses its files and resources, and so destroyed after them.
    engine::testing::HeadlessEngine h;
    platform::MainThreadCalls calls;
    std::unique_ptr<platform::AdsMediationSdk> sdk;
    std::unique_ptr<platform::InstallAttributionSdk> attribution;
    engine::Ref<QuvadsFeature> feature;
    QuvAdsMaxAdapter* adapter = nullptr;
    double now = 0;
    std::map<std::string, int> seen;
    std::map<std::string, std::vector<double>> loadTimes;
};

TEST(AuthoredAdsRunTest, ShowsSucceedOnceAndTheBannerShowsAtTheTopWithItsImpressions) {
    AuthoredAdsRun run(platform::AdsMediationSettings{});
    // Half a second for the adapter to finish initialising, which the next line requires before
    // any loading starts.
    run.Seconds(0.5);
    ASSERT_TRUE(run.adapter->IsInitialized());
    EXPECT_EQ(run.sdk->sdkKey(), "dummy-sdk-key");
    run.feature->StartLoadingRewardedVideoAds();
    run.feature->StartLoadingInterstitialAds();
    run.Seconds(2);
    ASSERT_TRUE(run.feature->IsRewardedVideoAdAvailable());
    ASSERT_TRUE(run.feature->IsInterstitialAdAvailable());

    int rvSuccesses = 0, rvFails = 0;
    run.feature->ShowRewardedVideoAd(
        {}, [&](const AdEventResult&) { ++rvSuccesses; }, [&](const AdEventResult&) { ++rvFails; }, {});
    run.Seconds(5);
    // Five seconds cover the whole show; the count would also catch a success reported twice.
    EXPECT_EQ(rvSuccesses, 1);
    EXPECT_EQ(rvFails, 0);

    int interstitialSuccesses = 0;
    run.feature->ShowInterstitialAd({}, [&](const AdEventResult&) { ++interstitialSuccesses; }, {}, {});
    // 2.9 s and then 0.2 s bracket the close: success has to arrive between 2.9 and 3.1 s after
    // the show, not when the advert opens.
    run.Seconds(2.9);
    EXPECT_EQ(interstitialSuccesses, 0) << "not before its close";
    run.Seconds(0.2);
    EXPECT_EQ(interstitialSuccesses, 1);

    int bannerImpressions = 0;
    // Subscribed before the banner starts, so its first impression is counted as well.
    run.feature->BannerAdHandler()->OnAdImpressionReceivedHandler.Add(
        [&](const ImpressionDataObject&, AdProvider&) { ++bannerImpressions; });
    const int journalledBefore = run.AdImpressionsJournalled();
    // This count is subtracted below, so the two full-screen shows are not mistaken for banner
    // impressions.
    EXPECT_EQ(journalledBefore, 2) << "the two full-screen impressions";
    run.feature->StartShowingBannerAds();
    run.Seconds(1.5);
    EXPECT_TRUE(run.feature->IsBannerAdActive());
    EXPECT_TRUE(run.sdk->bannerVisible(kBannerUnit));
    EXPECT_EQ(run.sdk->bannerPosition(kBannerUnit), platform::BannerPosition::TopCenter);
    // Long enough for at least one impression. How many come is left open; what matters is that
    // the feature and the journal count the same number.
    run.Seconds(31);
    EXPECT_GE(bannerImpressions, 1);
    EXPECT_EQ(run.AdImpressionsJournalled() - journalledBefore, bannerImpressions);
}

TEST(AuthoredAdsRunTest, WithNoFillTheSdkSeesTheBackOffSchedule) {
    platform::AdsMediationSettings settings;
    // With a fill rate of 0 each load fails, and 0.1 s is the time the SDK takes to say so.
    settings.fillRate = 0;
    settings.loadDelaySeconds = 0.1;
    AuthoredAdsRun run(settings);
    run.Seconds(0.5);
    run.feature->StartLoadingInterstitialAds();
    // The waits add up to 190 s and seven load delays add 0.7 s, so all eight requests fit into
    // 200 s.
    run.Seconds(200);
    const std::vector<double>& times = run.loadTimes[kInterstitialUnit];
    const std::vector<double> waits = {2, 4, 8, 16, 32, 64, 64};
    // Seven gaps need eight times; the assertion also keeps the loop from reading past the end.
    ASSERT_GE(times.size(), waits.size() + 1);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // The wait starts when the failure arrives, the load delay and two frames of delivery after the request.
        EXPECT_NEAR(times[i + 1] - times[i], waits[i] + 0.1, 0.1) << "after failure " << i + 1;
    }
    // Starting one format must not set the other loading.
    EXPECT_EQ(run.sdk->loadCalls(kRewardedUnit), 0) << "rewarded loading never started";
}

// A ready advert has to stop the requests: after 3,600 frames each format still has the single
// load that filled it.
TEST(AuthoredAdsRunTest, WhileAdsAreReadyAMinuteOfFramesMakesNoFurtherLoadCalls) {
    AuthoredAdsRun run(platform::AdsMediationSettings{});
    run.Seconds(0.5);
    run.feature->StartLoadingRewardedVideoAds();
    run.feature->StartLoadingInterstitialAds();
    run.Seconds(60);
    EXPECT_EQ(run.sdk->loadCalls(kRewardedUnit), 1);
    EXPECT_EQ(run.sdk->loadCalls(kInterstitialUnit), 1);
}

}  // namespace
}  // namespace Quellix::Quvads
