// The authored feature list and the assets it refers to, read from the
// project's assets/ folder.

#include "framework/app/FrameworkAssets.h"

#include "engine/resources/Resources.h"
#include "framework/app/FeatureList.h"
#include "framework/config/LocalConfigFeature.h"
#include "framework/flights/FlightsFeature.h"
#include "framework/flights/QxAppUpdateFlightsFeature.h"
#include "framework/location/LocationFeature.h"
#include "framework/networking/Service.h"
#include "framework/referrer/InstallReferrerFeature.h"
#include "framework/servertime/ServerTimeFeature.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace Quellix::testing {
namespace {

// Points the headless engine at the assets in the source tree, so these tests read the authored
// files and fail when an edit there breaks a reference.
engine::testing::HeadlessEngine::Options ProjectAssets() {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    return options;
}

TEST(FrameworkAssetsTest, TheAuthoredFeatureListHoldsTheFeaturesInOrder) {
    engine::testing::HeadlessEngine h(ProjectAssets());
    // Makes the framework's asset types known to the loader before anything is loaded.
    FrameworkAssets::Register(h.engine().resources());
    h.Launch();
    const engine::Ref<FeatureList> list = engine::Resources::Load<FeatureList>("Framework/FeatureList");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (const auto& feature : list->Features) {
        // Stops at an entry that did not load, since the next line dereferences it.
        ASSERT_TRUE(feature);
        names.push_back(feature->featureName());
    }
    // An assertion and not an expectation, because the code below picks the features by index and
    // relies on this order.
    ASSERT_EQ(names, (std::vector<std::string>{"LocalConfig", "Flights", "AppUpdateFlights", "Location", "ServerTime", "InstallReferrer"}));
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty());

    // The cast gives an empty reference when the entry has another type, so each cast is asserted
    // before its fields are read.
    const auto local = list->Features[0].DynamicCast<LocalConfigFeature>();
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->Config);
    ASSERT_TRUE(local->DefaultConfigData);
    EXPECT_TRUE(local->UseNewInstance);

    const auto flights = list->Features[1].DynamicCast<Flights::FlightsFeature>();
    ASSERT_TRUE(flights);
    // Compares addresses: the feature's reference and a load by path must lead to the same object,
    // not to two equal copies.
    EXPECT_EQ(flights->GetFlightData.get(), engine::Resources::Load<Service>("Framework/Services/Flights").get());
    EXPECT_TRUE(flights->FlightsRequestCompleteEvent && flights->FlightsRequestFailedEvent);
    const auto update = list->Features[2].DynamicCast<Flights::QxAppUpdateFlightsFeature>();
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->GetFlightData && update->FlightsRequestCompleteEvent && update->FlightsRequestFailedEvent);
    // The two flights features need separate events. With a shared one, the reply for one feature
    // would also be announced to the listeners of the other.
    EXPECT_NE(update->FlightsRequestCompleteEvent.get(), flights->FlightsRequestCompleteEvent.get());

    const auto location = list->Features[3].DynamicCast<Location::LocationFeature>();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->locationService.get(), engine::Resources::Load<Service>("Framework/Services/Location").get());
    const auto time = list->Features[4].DynamicCast<ServerTime::ServerTimeFeature>();
    ASSERT_TRUE(time);
    EXPECT_EQ(time->serverTimeService.get(), engine::Resources::Load<Service>("Framework/Services/ServerTime").get());
    const auto referrer = list->Features[5].DynamicCast<Pindlewing::InstallReferrerFeature>();
    ASSERT_TRUE(referrer);
    // Asserted first because the name is read through it on the next line.
    ASSERT_TRUE(referrer->InstallReferrerTrackerTemplate);
    EXPECT_EQ(referrer->InstallReferrerTrackerTemplate->name(), "InstallReferrerTracker");
}

TEST(FrameworkAssetsTest, TheServicesNameNoReachableHostAndShipNoKeys) {
    engine::testing::HeadlessEngine h(ProjectAssets());
    FrameworkAssets::Register(h.engine().resources());
    h.Launch();
    // These are file names under Framework/Services; a service added there is covered only once
    // its name is listed here.
    for (const char* name : {"Flights", "AppUpdateFlights", "Location", "ServerTime"}) {
        SCOPED_TRACE(name);
        const auto service = engine::Resources::Load<Service>(std::string("Framework/Services/") + name);
        ASSERT_TRUE(service);
        // The top-level domain "invalid" is reserved and never resolves, so a build with these
        // assets as they stand cannot contact a real server.
        EXPECT_TRUE(service->Config.RootUrl.ends_with(".invalid"));
        EXPECT_EQ(service->Config.Scheme, "https");
        EXPECT_GT(service->Timeout, 0);
        ASSERT_TRUE(service->GetHashCalculator());
        // The calculator itself must be present, while its keys must be absent from the assets in
        // the source tree.
        EXPECT_FALSE(service->GetHashCalculator()->HasPublicAndPrivateKeys());
    }
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace Quellix::testing
