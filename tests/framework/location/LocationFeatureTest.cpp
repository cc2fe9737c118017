// The country lookup without a network: the locale country until it
// answers, the 30-day cache by hand-driven clock, and a refused lookup
// ending with the region fallback.

#include "framework/location/LocationFeature.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/system/SystemService.h"
#include "framework/ambit/DateTimeUtil.h"
#include "framework/location/Location.h"
#include "framework/observing/ObserverEvents.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Quellix::Location {
namespace {

using testing::MakeAsset;

// Runs the feature on a headless engine without an application context, so a lookup can start but
// gets no answer. Tests arrange preferences, the engine's region or an attached device, call Init,
// and read the outcome at once without stepping. Two channels are recorded: the fetched country in
// heard, and the global observer's completion event as a count. Both outlive a test, so the
// fixture subscribes before Init and unsubscribes when it ends.
class LocationFeatureTest : public ::testing::Test {
protected:
    explicit LocationFeatureTest(bool debugBuild = true)
        : h(engine::testing::HeadlessEngine::WithDebugBuild(debugBuild)) {
        h.Launch();
        // Changes the region in a copy of the current facts, so that the other facts stay as they
        // are.
        engine::SystemFacts facts = h.engine().system().facts();
        facts.region = "FR";
        h.engine().system().SetFacts(facts);
        feature = MakeAsset<LocationFeature>();
        feature->locationService = MakeAsset<Service>();
        fetched = Location::OnLocationFetched().Add([this](const std::string& country) { heard.push_back(country); });
        published = Observing::GlobalObserver::Callback<Observing::OnLocationRequestCompleteEvent>(
            [this](const Observing::OnLocationRequestCompleteEvent&) { ++events; });
        Observing::GlobalObserver::AddObserver(published);
    }
    // Both callbacks capture this fixture, and leaving either registered would let a later test
    // call into a destroyed object.
    ~LocationFeatureTest() override {
        Location::OnLocationFetched().Remove(fetched);
        Observing::GlobalObserver::RemoveObserver(published);
    }

    void Init() {
        testing::NullContext context;
        feature->Init(context);
    }
    std::int64_t Now() const { return Ambit::DateTimeUtil::GetCurrentTimestamp64(); }
    // Counts the exact log line of a lookup being started, which is how a renewal can be seen when
    // no answer ever comes.
    int Renewals() const {
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        return static_cast<int>(std::count(lines.begin(), lines.end(), "Renewing QxLocation..."));
    }

    engine::testing::HeadlessEngine h;
    engine::Ref<LocationFeature> feature;
    base::EventToken fetched;
    // Does nothing until the constructor assigns the counting callback. It is a member so that the
    // same callback can be removed again.
    Observing::GlobalObserver::Callback<Observing::OnLocationRequestCompleteEvent> published{
        [](const Observing::OnLocationRequestCompleteEvent&) {}};
    std::vector<std::string> heard;
    int events = 0;
};

TEST_F(LocationFeatureTest, TheCachedCountryServesForThirtyDaysAfterTheRefreshDate) {
    struct Case {
        const char* name;
        // Seconds between the stored refresh date and now; a negative value puts the date in the
        // future.
        std::optional<std::int64_t> stampAgo;  // none: never set
        bool fromCache;
    };
    // The window excludes its end: one second short of CachedSeconds still serves the cache,
    // exactly CachedSeconds renews. A date one day ahead, -86400, counts as fresh.
    const Case cases[] = {
        {"never looked up", std::nullopt, false},
        {"a second inside the window", LocationInternal::CachedSeconds - 1, true},
        {"at the window's end", LocationInternal::CachedSeconds, false},
        {"long ago", 10 * LocationInternal::CachedSeconds, false},
        {"a refresh date ahead of the clock", -86'400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        // The country is stored in each row, so in the first one the missing stamp alone causes
        // the renewal.
        engine::PlayerPrefs::SetString(LocationInternal::CachedLocationKey, "NZ");
        if (c.stampAgo) {
            // Despite the key's name, the stored value is where the window starts, not where it
            // ends: age is measured from it. It is kept as 32-bit seconds.
            engine::PlayerPrefs::SetInt(LocationInternal::ExpirationTimestampKey,
                                        static_cast<std::int32_t>(Now() - *c.stampAgo));
        }
        heard.clear();
        events = 0;
        h.ClearLog();
        Init();
        EXPECT_EQ(Location::IsRequestCompleted(), c.fromCache);
        EXPECT_EQ(events, c.fromCache ? 1 : 0);
        EXPECT_EQ(Renewals(), c.fromCache ? 0 : 1);
        // Listeners get the code as it was stored, in upper case, while CurrentLocation gives it
        // in lower case. Without a usable cache nothing is heard during Init.
        EXPECT_EQ(heard, c.fromCache ? std::vector<std::string>{"NZ"} : std::vector<std::string>{});
        EXPECT_EQ(LocationFeature::CurrentLocation(), c.fromCache ? "nz" : "fr")
            << "else the locale's, until it answers";
        if (!c.fromCache) {
            // The request's items are filled in although no reply will come, so they can be read
            // from the service asset.
            const auto items = feature->locationService->QueryItems;
            ASSERT_FALSE(items.empty());
            EXPECT_EQ(items[0].Name, "appName");
        }
    }
}

TEST_F(LocationFeatureTest, TheLocaleCountryComesFromThePluginElseTheEngine) {
    {
        // The inner block limits the device's life: once it ends there is no bridge, and the
        // second Init has to fall back to the engine's region.
        platform::AndroidDeviceSettings settings;
        settings.country = "AT";
        testing::AttachedDevice device(settings);
        Init();  // never looked up: it asks, and nothing answers without a context
        // The engine's region is FR throughout, so \"at\" shows that the plugin's country takes
        // precedence.
        EXPECT_EQ(LocationFeature::CurrentLocation(), "at");
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "-=-=-=-=-==>>> CURRENT LOCATION FROM LOCALE IS: at"),
                  lines.end());
    }
    Init();
    EXPECT_EQ(LocationFeature::CurrentLocation(), "fr") << "no bridge: the engine's locale region";
}

TEST_F(LocationFeatureTest, ARefusedLookupEndsWithTheNativeRegion) {
    // With single runs only, the unanswered Execute blocks the service for good, so the lookup
    // that Init starts is refused at once.
    feature->locationService->MultipleExecution = false;
    feature->locationService->Execute();  // no global context: it stays busy
    platform::AndroidDeviceSettings settings;
    settings.country = "AT";
    testing::AttachedDevice device(settings);
    Init();
    EXPECT_EQ(heard, std::vector<std::string>{"AT"});
    EXPECT_EQ(LocationFeature::CurrentLocation(), "at");
    // The fallback supplies a country but does not count as a completed lookup, hence no
    // completion event either.
    EXPECT_FALSE(Location::IsRequestCompleted());
    EXPECT_EQ(events, 0);
    ASSERT_NE(Location::Client(), nullptr);
    EXPECT_FALSE(Location::Client()->IsRequesting());

    engine::Object::DestroyImmediate(feature.get());
    heard.clear();
    // The client outlives the feature and the service is still busy, so this request is refused as
    // well and reports the fallback exactly once.
    Location::RequestForLocation();
    EXPECT_EQ(heard, std::vector<std::string>{"AT"}) << "the feature's own listener is gone with it";
}

class ReleaseLocationFeatureTest : public LocationFeatureTest {
protected:
    ReleaseLocationFeatureTest() : LocationFeatureTest(false) {}
};

// Init still works out the locale country in a release build, as the last check shows; only the
// log line is left out.
TEST_F(ReleaseLocationFeatureTest, ReleaseBuildsDoNotLogTheLocaleCountry) {
    Init();
    for (const std::string& line : h.LoggedMessages(engine::LogType::Log)) {
        EXPECT_EQ(line.find("CURRENT LOCATION"), std::string::npos) << line;
    }
    EXPECT_EQ(LocationFeature::CurrentLocation(), "fr");
}

}  // namespace
}  // namespace Quellix::Location
