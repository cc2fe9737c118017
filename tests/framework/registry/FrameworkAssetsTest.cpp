// The authored feature list and the assets it refers to, read from the
// project's assets/ folder.

#include "framework/registry/FrameworkAssets.h"

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/analytics/FirebaseAnalyticsNetwork.h"
#include "framework/analytics/QuellixAnalyticsNetwork.h"
#include "framework/analytics/TenjinAnalyticsNetwork.h"
#include "framework/analytics/ZelkorCloudAnalyticsNetwork.h"
#include "framework/app/FeatureList.h"
#include "framework/config/LocalConfigFeature.h"
#include "framework/flights/FlightsFeature.h"
#include "framework/flights/QxAppUpdateFlightsFeature.h"
#include "framework/location/LocationFeature.h"
#include "framework/logs/CrashLoggerFeature.h"
#include "framework/logs/ErrorLogFeature.h"
#include "framework/networking/Service.h"
#include "framework/referrer/InstallReferrerFeature.h"
#include "framework/servertime/ServerTimeFeature.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace Quellix::testing {
namespace {

// Points the engine at the project's own assets folder, so the tests read the authored files and
// fail when one of them is edited in a way the code does not expect.
engine::testing::HeadlessEngine::Options ProjectAssets() {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    return options;
}

// Loads the list once and follows its references. Each feature is reached by its index, cast to
// its class and compared with the asset it should refer to, so a reordered list, a wrong type and
// a broken reference all show up here.
TEST(FrameworkAssetsTest, TheAuthoredFeatureListHoldsTheFeaturesInOrder) {
    engine::testing::HeadlessEngine h(ProjectAssets());
    FrameworkAssets::Register(h.engine().resources());
    h.engine().resources().types().Register<GameAppConfigStandIn>(kGameAppConfigTypeName);
    h.Launch();
    const engine::Ref<FeatureList> list = engine::Resources::Load<FeatureList>("Framework/FeatureList");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (const auto& feature : list->Features) {
        // A null entry stops the test here, before its name is read.
        ASSERT_TRUE(feature);
        names.push_back(feature->featureName());
    }
    // Stops the test on a mismatch, because everything below relies on these positions: index 0
    // has to be LocalConfig, index 7 CrashLogger.
    ASSERT_EQ(names, (std::vector<std::string>{"LocalConfig", "Flights", "AppUpdateFlights", "Location", "ServerTime",
                                               "InstallReferrer", "ErrorLog", "CrashLogger", "Analytics", "Quvads"}));
    // Checked straight after the load, so that an error logged while the list and its references
    // were read is not missed.
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty());

    // The cast gives an empty reference when the entry is of another class, so each cast is
    // asserted before its fields are read.
    const auto local = list->Features[0].DynamicCast<LocalConfigFeature>();
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->Config);
    ASSERT_TRUE(local->DefaultConfigData);
    EXPECT_TRUE(local->UseNewInstance);

    const auto flights = list->Features[1].DynamicCast<Flights::FlightsFeature>();
    ASSERT_TRUE(flights);
    // Compares addresses, not contents. Loading the same path again gives the same object, so
    // equality shows that the feature refers to the shared service asset and not to a copy with
    // equal values.
    EXPECT_EQ(flights->GetFlightData.get(), engine::Resources::Load<Service>("Framework/Services/Flights").get());
    EXPECT_TRUE(flights->FlightsRequestCompleteEvent && flights->FlightsRequestFailedEvent);
    const auto update = list->Features[2].DynamicCast<Flights::QxAppUpdateFlightsFeature>();
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->GetFlightData && update->FlightsRequestCompleteEvent && update->FlightsRequestFailedEvent);
    // The two flight features need separate completion events; with a shared one, a listener of
    // one feature would also hear the other's requests.
    EXPECT_NE(update->FlightsRequestCompleteEvent.get(), flights->FlightsRequestCompleteEvent.get());

    const auto location = list->Features[3].DynamicCast<Location::LocationFeature>();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->locationService.get(), engine::Resources::Load<Service>("Framework/Services/Location").get());
    const auto time = list->Features[4].DynamicCast<ServerTime::ServerTimeFeature>();
    ASSERT_TRUE(time);
    EXPECT_EQ(time->serverTimeService.get(), engine::Resources::Load<Service>("Framework/Services/ServerTime").get());
    const auto referrer = list->Features[5].DynamicCast<Pindlewing::InstallReferrerFeature>();
    ASSERT_TRUE(referrer);
    ASSERT_TRUE(referrer->InstallReferrerTrackerTemplate);
    // The tracker object takes this name from its template, and the referrer tests look for it
    // there.
    EXPECT_EQ(referrer->InstallReferrerTrackerTemplate->name(), "InstallReferrerTracker");

    const auto errors = list->Features[6].DynamicCast<ErrorLogFeature>();
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->SubmitErrorLogServiceAndroid.get(),
              engine::Resources::Load<Service>("Framework/Services/ErrorLog").get());
    const auto crashes = list->Features[7].DynamicCast<CrashLogger::CrashLoggerFeature>();
    ASSERT_TRUE(crashes);
    EXPECT_EQ(crashes->SubmitCrashLogServiceAndroid.get(),
              engine::Resources::Load<Service>("Framework/Services/CrashLog").get());
    // Reports go from release builds only.
    EXPECT_EQ(errors->SendReports(), !engine::Debug::isDebugBuild());
    EXPECT_EQ(crashes->SendReports(), !engine::Debug::isDebugBuild());
}

// Loads the analytics feature by its own path and not through the list, so a fault in another
// feature does not fail this test.
TEST(FrameworkAssetsTest, TheAnalyticsFeatureHoldsItsFourNetworks) {
    engine::testing::HeadlessEngine h(ProjectAssets());
    FrameworkAssets::Register(h.engine().resources());
    h.Launch();
    const auto feature = engine::Resources::Load<Analytics::AnalyticsFeature>("Framework/Features/Analytics");
    ASSERT_TRUE(feature);
    ASSERT_EQ(feature->Networks.size(), 4u);
    std::vector<std::int32_t> bits;
    // Collects the numeric type of each network in list order. The values are single bits, so they
    // can be combined in a mask without overlapping; 2 belongs to none of these four.
    for (const auto& network : feature->Networks) {
        ASSERT_TRUE(network);
        bits.push_back(static_cast<std::int32_t>(network->type));
    }
    EXPECT_EQ(bits, (std::vector<std::int32_t>{1, 4, 8, 16}));
    const auto log = feature->Networks[0].DynamicCast<Analytics::QuellixAnalyticsNetwork>();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->AndroidService.get(), engine::Resources::Load<Service>("Framework/Services/EventLog").get());
    // Only this one category is required; others may be added or removed without touching the
    // test.
    EXPECT_NE(std::find(log->SupportedEventCategories.begin(), log->SupportedEventCategories.end(), "Heartbeat"),
              log->SupportedEventCategories.end());
    EXPECT_TRUE(feature->Networks[1].DynamicCast<Analytics::TenjinAnalyticsNetwork>());
    // Compares the length alone, so the key can be exchanged for another of 32 characters.
    EXPECT_EQ(feature->Networks[1].DynamicCast<Analytics::TenjinAnalyticsNetwork>()->ApiKey.size(), 32u);
    EXPECT_TRUE(feature->Networks[2].DynamicCast<Analytics::FirebaseAnalyticsNetwork>());
    EXPECT_TRUE(feature->Networks[3].DynamicCast<Analytics::ZelkorCloudAnalyticsNetwork>());
    EXPECT_TRUE(feature->SessionEventDataHandler);
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty());
}

// Goes through the seven service assets by name and holds each to the same rules, so a service
// added to the project has to be added to this list to be covered.
TEST(FrameworkAssetsTest, TheServicesNameNoReachableHostAndShipNoKeys) {
    engine::testing::HeadlessEngine h(ProjectAssets());
    FrameworkAssets::Register(h.engine().resources());
    h.engine().resources().types().Register<GameAppConfigStandIn>(kGameAppConfigTypeName);
    h.Launch();
    for (const char* name :
         {"Flights", "AppUpdateFlights", "Location", "ServerTime", "EventLog", "ErrorLog", "CrashLog"}) {
        SCOPED_TRACE(name);
        // The name completes the path: "Flights" loads "Framework/Services/Flights".
        const auto service = engine::Resources::Load<Service>(std::string("Framework/Services/") + name);
        ASSERT_TRUE(service);
        // The top-level domain .invalid is reserved and never resolves, so a request made with the
        // authored settings cannot reach a real host.
        EXPECT_TRUE(service->Config.RootUrl.ends_with(".invalid"));
        EXPECT_EQ(service->Config.Scheme, "https");
        EXPECT_GT(service->Timeout, 0);
        // The calculator itself must be present, but without its pair of keys. Both halves matter:
        // the first keeps the reference wired, the second keeps keys out of the assets.
        ASSERT_TRUE(service->GetHashCalculator());
        EXPECT_FALSE(service->GetHashCalculator()->HasPublicAndPrivateKeys());
    }
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Quellix::testing
