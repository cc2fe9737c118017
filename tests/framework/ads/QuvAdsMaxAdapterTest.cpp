// The MAX adapter on the ads stand-in: what it sets up with and without
// providers, and the consent settings it passes on.

#include "framework/ads/QuvAdsMaxAdapter.h"

#include "engine/system/SystemService.h"
#include "tests/support/AdsStandIn.h"

#include <gtest/gtest.h>

namespace Quellix::Quvads {
namespace {

using testing::AdsStandIn;

// Follows the adapter from creation through initialisation to the passing on of consent.
// Initialising hands the key, the user id and the ad units to the SDK at once, but the adapter
// counts as initialised only after the SDK's callback, which the tests allow 0.2 s for. The
// providers are set up at that point, and consent reaches the SDK only from then on. An adapter
// without providers stops before it asks the SDK for anything.
TEST(QuvAdsMaxAdapterTest, WithoutProvidersItStaysUninitialised) {
    AdsStandIn ads;
    QuvAdsMaxAdapter& adapter = ads.MakeAdapter(false);
    adapter.InitializeWithAdUnits();
    ads.Seconds(1);
    EXPECT_FALSE(adapter.IsInitialized());
    EXPECT_FALSE(adapter.AdProviders());
    EXPECT_FALSE(ads.sdk->IsInitialized()) << "the SDK is not even asked";
    EXPECT_TRUE(ads.sdk->sdkKey().empty());
}

// Checks the state on both sides of the SDK's callback: what has been handed over before it, and
// what the callback sets off.
TEST(QuvAdsMaxAdapterTest, ThreeProvidersInitialiseTheSdkAndAreSetUpInOrder) {
    AdsStandIn ads;
    QuvAdsMaxAdapter& adapter = ads.MakeAdapter();
    int raised = 0;
    adapter.OnQuvAdsMediationInitialized.Add([&] { ++raised; });
    adapter.InitializeWithAdUnits();
    EXPECT_EQ(ads.sdk->adUnits(),
              (std::vector<std::string>{testing::kBannerUnit, testing::kInterstitialUnit, testing::kRewardedUnit}));
    EXPECT_EQ(ads.sdk->sdkKey(), "test-sdk-key");
    EXPECT_EQ(ads.sdk->userId(), engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_FALSE(adapter.IsInitialized()) << "waits for the SDK's callback";
    EXPECT_FALSE(ads.banner->IsSetUp());

    ads.Seconds(0.2);
    EXPECT_TRUE(adapter.IsInitialized());
    EXPECT_TRUE(ads.banner->IsSetUp() && ads.interstitial->IsSetUp() && ads.rewarded->IsSetUp());
    EXPECT_TRUE(ads.sdk->creativeDebugger());
    EXPECT_EQ(raised, 1);
    const auto providers = adapter.AdProviders();
    ASSERT_TRUE(providers);
    ASSERT_EQ(providers->size(), 3u);
    EXPECT_EQ((*providers)[0].get(), ads.banner.get());
    EXPECT_EQ((*providers)[1].get(), ads.interstitial.get());
    EXPECT_EQ((*providers)[2].get(), ads.rewarded.get());
    const auto& joined = UserConsent::UserConsentManager::SharedInstance().Providers();
    // Exactly one entry, so a provider joined twice would fail here as well as one that is
    // missing.
    EXPECT_EQ(std::count(joined.begin(), joined.end(), ads.rewarded.get()), 1) << "in the consent registry";
    // Both lists start with 0, so the first request is made without a wait. The interstitial then
    // doubles its wait up to 64, while the banner has a single wait of 30.
    EXPECT_EQ(ads.interstitial->AdReloadHandler->IntervalArray(), (std::vector<std::int32_t>{0, 2, 4, 8, 16, 32, 64}));
    EXPECT_TRUE(ads.interstitial->AdReloadHandler->IsReloadingAds());
    EXPECT_EQ(ads.banner->AdReloadHandler->IntervalArray(), (std::vector<std::int32_t>{0, 30}));

    adapter.InitializeWithAdUnits();  // once per run
    ads.Seconds(0.2);
    EXPECT_EQ(raised, 1);
    bool logged = false;
    // The assignment keeps a match once found, so one entry with the key anywhere in the log is
    // enough to fail.
    for (const auto& entry : ads.h.logged()) logged |= entry.message.find("test-sdk-key") != std::string::npos;
    EXPECT_FALSE(logged) << "the key is never logged";
}

TEST(QuvAdsMaxAdapterTest, ConsentSetsTheFlagsAndTheDataProcessingOptions) {
    AdsStandIn ads;
    QuvAdsMaxAdapter& adapter = ads.MakeAdapter();
    adapter.SetUserGrantedConsent(true);
    EXPECT_FALSE(ads.sdk->hasUserConsent()) << "not initialised yet: nothing passed on";
    adapter.InitializeWithAdUnits();
    ads.Seconds(0.2);
    struct Case {
        bool granted;
        platform::DataProcessingOptions options;
    };
    // Refusal comes first and the grant second, so the second case also shows that the restricted
    // options are replaced by empty ones. The do-not-sell flag is the opposite of the consent in
    // both.
    const Case cases[] = {{false, {{"LDU"}, 1, 1000}}, {true, {{}, 0, 0}}};
    for (const Case& c : cases) {
        adapter.SetUserGrantedConsent(c.granted);
        EXPECT_EQ(ads.sdk->hasUserConsent(), c.granted);
        EXPECT_EQ(ads.sdk->doNotSell(), !c.granted);
        EXPECT_EQ(ads.sdk->dataProcessingOptions(), c.options);
    }
}

}  // namespace
}  // namespace Quellix::Quvads
