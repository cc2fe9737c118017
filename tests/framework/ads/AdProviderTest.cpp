// The provider base: the reload back-off driven frame by frame, the values a
// re-registered provider takes over, and the ad vocabulary's texts.

#include "framework/ads/AdProvider.h"

#include "framework/ads/QuvAdsMediation.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quellix::Quvads {
namespace {

using testing::MakeAsset;

// Answers every Load at once with the outcome the test set; counts requests.
class ScriptedProvider : public InterstitialAdProvider {
public:
    // Never ready, even after a fill, so no loaded advert holds back the next request and the
    // timing of the reload handler shows by itself.
    bool IsReady() const override { return false; }
    void Setup() override {}
    void Load(AdEventDelegate success, AdEventDelegate fail) override {
        // Recorded before the callback, which runs inside this call; the handler therefore knows
        // the outcome before the step ends.
        loads.push_back(now);
        if (fills) {
            success(AdEventResult(this, std::nullopt));
        } else {
            fail(AdEventResult(this, "No fill"));
        }
    }
    void Show(AdEventDelegate, AdEventDelegate, AdEventDelegate, AdImpressionDelegate) override {}
    void DestroyAd() override {}
    void Hide(bool) override {}

    bool fills = false;
    // The test's own clock in seconds. Run moves it on before each update, so a request carries
    // the time at the end of its step.
    double now = 0;
    std::vector<double> loads;
};

// Distances between neighbouring times: 10, 12, 16 give 2, 4. Fewer than two times give an empty
// list, as the loop starts at the second.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
}

class AdProviderTest : public ::testing::Test {
protected:
    AdProviderTest() { h.Launch(); }

    // Steps of 0.25 s are exact in binary, so the gaps can be compared for equality. The small
    // margin in the loop keeps a rounding error from adding a step.
    void Run(ScriptedProvider& provider, double seconds, float dt = 0.25f) {
        for (double end = provider.now + seconds; provider.now < end - 1e-9;) {
            provider.now += dt;
            provider.UpdateWithDeltaTime(dt);
        }
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(AdProviderTest, FailuresBackOffUpToTheLastIntervalAndASuccessAsksAgainAtOnce) {
    auto provider = MakeAsset<ScriptedProvider>();
    // The waits in seconds: the 0 lets the first request go out at once, each failure moves one
    // place on, and the last value repeats.
    provider->AdReloadHandler = std::make_shared<AdReloadHandler>(std::vector<std::int32_t>{0, 2, 4, 8, 16, 32, 64});
    Run(*provider, 10);
    EXPECT_TRUE(provider->loads.empty()) << "inactive until started";

    provider->AdReloadHandler->StartReloadingAds();
    // The expected gaps add up to 190 s, so 200 s hold eight requests; a further wait of 64 s
    // would not fit.
    Run(*provider, 200);
    EXPECT_EQ(Gaps(provider->loads), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));

    // The switch comes in the middle of a 64 s wait and must not shorten it; only the request that
    // follows can succeed.
    provider->fills = true;
    const std::size_t before = provider->loads.size();
    while (provider->loads.size() == before && provider->now < 1000) Run(*provider, 0.25);
    EXPECT_EQ(provider->loads.back() - provider->loads[before - 1], 64) << "the failed wait runs out";
    Run(*provider, 1);
    // One request from the loop above and four from the four quarter-second steps.
    EXPECT_EQ(provider->loads.size(), before + 5) << "after a success every step asks";
    EXPECT_EQ(provider->AdReloadHandler->CurrentArrayIndex(), 0);
}

// A forced reload cuts through a running wait once, and the wait then starts afresh.
TEST_F(AdProviderTest, AForcedReloadIsTakenOnceAtTheNextStep) {
    auto provider = MakeAsset<ScriptedProvider>();
    provider->AdReloadHandler->StartReloadingAds();
    Run(*provider, 0.25);  // the first attempt: fails, now 30 s to wait
    ASSERT_EQ(provider->loads.size(), 1u);
    provider->AdReloadHandler->ForceReload();
    Run(*provider, 0.25);
    EXPECT_EQ(provider->loads.size(), 2u);
    // Ten seconds are well inside the new wait, so a third request here would mean that the force
    // was still pending.
    Run(*provider, 10);
    EXPECT_EQ(provider->loads.size(), 2u);
    // Taking the forced reload also clears the request for it.
    EXPECT_FALSE(provider->AdReloadHandler->ShouldForceReload());
}

TEST_F(AdProviderTest, UpdateValuesTakesOnlyFromTheSameIdentifier) {
    auto first = MakeAsset<ScriptedProvider>();
    auto other = MakeAsset<ScriptedProvider>();
    first->Identifier = "max-int";
    first->Priority = 5;
    other->Identifier = "other";
    other->Priority = 1;
    other->Name = "Other";
    // Both calls must change nothing: the first has another identifier, the second is null.
    // Priority therefore stays at 5.
    first->UpdateValues(other.get());
    first->UpdateValues(nullptr);
    EXPECT_EQ(first->Priority, 5);

    // With equal identifiers the newcomer's priority and name replace the old ones.
    other->Identifier = "max-int";
    first->UpdateValues(other.get());
    EXPECT_EQ(first->Priority, 1);
    EXPECT_EQ(first->Name, "Other");
    // Compares shared pointers, so both providers must hold the very same handler, not two with
    // equal settings.
    EXPECT_EQ(first->AdReloadHandler, other->AdReloadHandler) << "the newcomer's reload handler is taken over";
}

TEST(AdVocabularyTest, TextsOfTheFormatsStatesAndCauses) {
    EXPECT_EQ(AdTypeExtensions::StringValue(AdType::RewardedVideo), "rewarded");
    EXPECT_EQ(AdTypeExtensions::StringValue(AdType::Interstitial), "interstitial");
    EXPECT_EQ(AdTypeExtensions::StringValue(AdType::Banner), "banner");
    // A value outside the enumeration gets a text of its own instead of failing.
    EXPECT_EQ(AdTypeExtensions::StringValue(static_cast<AdType>(7)), "unknown");
    // A state built without arguments reads as ready, with waterfall as its cause, not none.
    const AdLoadState zeroed;
    EXPECT_EQ(zeroed.AdReadyStateString(), "ready");
    EXPECT_EQ(zeroed.AdNoFillCauseString(), "waterfall");
    const AdLoadState noFill{AdReadyState::NoFill, AdNoFillCause::Internet};
    EXPECT_EQ(noFill.AdReadyStateString(), "nofill");
    EXPECT_EQ(noFill.AdNoFillCauseString(), "internet");
    // Joins the texts of two states so that the two remaining values are checked at once: "notmet"
    // and "none".
    EXPECT_EQ((AdLoadState{AdReadyState::NotMet, AdNoFillCause::None}).AdReadyStateString() +
                  (AdLoadState{AdReadyState::Exempt, AdNoFillCause::None}).AdNoFillCauseString(),
              "notmetnone");
    EXPECT_EQ(ImpressionDataObject().PublisherRevenue(), "unset");
}

class ListedMediation : public QuvAdsMediation {
public:
    void Initialize() override {}
    void InitializeWithAdUnits() override {}
    void SetUserGrantedConsent(bool) override {}
    std::optional<std::vector<engine::Ref<AdProvider>>> AdProviders() const override { return providers; }
    // Without a value there is no list at all, which is different from an empty list.
    std::optional<std::vector<engine::Ref<AdProvider>>> providers;
};

TEST_F(AdProviderTest, AMediationGivesTheFirstProviderOfAFormat) {
    auto mediation = MakeAsset<ListedMediation>();
    EXPECT_FALSE(mediation->GetProviderWithAdType(AdType::Interstitial)) << "no list";
    auto interstitial = MakeAsset<ScriptedProvider>();
    // The null entry in front must be stepped over, not returned or dereferenced.
    mediation->providers = std::vector<engine::Ref<AdProvider>>{nullptr, interstitial};
    EXPECT_EQ(mediation->GetProviderWithAdType(AdType::Interstitial).get(), interstitial.get());
    EXPECT_FALSE(mediation->GetProviderWithAdType(AdType::Banner));
    int raised = 0;
    // Raised once before anyone listens and once after, so the count of 1 shows that the first was
    // not kept for later subscribers.
    mediation->OnMediationInitialized();  // no subscriber: nothing
    mediation->OnQuvAdsMediationInitialized.Add([&] { ++raised; });
    mediation->OnMediationInitialized();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace Quellix::Quvads
