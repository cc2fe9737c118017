// Headless starts of the application root with the authored feature list
// and assets: against the loopback services (the cache and hash across
// starts, a version change), and offline, on the authored unreachable hosts.

#include "engine/files/FileService.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "framework/app/ApplicationContext.h"
#include "framework/app/FeatureList.h"
#include "framework/config/LocalConfig.h"
#include "framework/config/LocalConfigFeature.h"
#include "framework/files/Paths.h"
#include "framework/flights/Flights.h"
#include "framework/location/Location.h"
#include "framework/location/LocationFeature.h"
#include "framework/location/LocationInternal.h"
#include "framework/observing/GameEvent.h"
#include "framework/observing/Variables.h"
#include "framework/referrer/InstallReferrerTracker.h"
#include "framework/registry/FrameworkAssets.h"
#include "framework/servertime/ServerTime.h"
#include "framework/servertime/ServerTimeFeature.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/android/AndroidDevice.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Quellix::testing {
namespace {

using engine::PlayerPrefs;
using Referrer = InstallReferrerTracker::InstallReferrerTracker;

// A configuration with the shape the game gives its own.
struct InternalSection {
    // This default differs from the 600 in kFlights, so the value alone tells whether a run took
    // its configuration from the asset or from the cached reply.
    std::int32_t FlightsRequestInterval = 1800;
};
VORNAK_FIELDS(InternalSection, FlightsRequestInterval)
struct InterfaceSection {
    bool DisplayLoginUI = false;
};
VORNAK_FIELDS(InterfaceSection, DisplayLoginUI)
class StartConfig : public AppConfig {
public:
    std::int32_t FlightVersion = 0;
    // The section members carry the names that kFlights gives as dataType, and their fields those
    // it gives as ConfigKey. Renaming one side alone would break the match.
    InternalSection QxInternalConfig;
    InterfaceSection UIConfig;
};
VORNAK_FIELD_TABLE(StartConfig, VORNAK_BASE(AppConfig), VORNAK_FIELD(FlightVersion), VORNAK_FIELD(QxInternalConfig),
                   VORNAK_FIELD(UIConfig))

constexpr const char* kFlights =
    "flight=5\nlastUpdateHash=H1\n"
    "dataType=QxInternalConfig;;;dataValue=ConfigKey=FlightsRequestInterval;ConfigValue=600;;;end\n"
    "dataType=UIConfig;;;dataValue=ConfigKey=DisplayLoginUI;ConfigValue=true;;;end\n";

// Keeps the payload of each raised event as JSON text, in order. An argument that is null or of
// another type is recorded as "?", so an unexpected event shows up in the comparison instead of
// being lost.
class ListenerRecord : public IGameEventListener {
public:
    void OnEventRaised(engine::Object* arg) override {
        const auto* variable = dynamic_cast<ObjectVariable*>(arg);
        values.push_back(variable != nullptr ? variable->Value.dump() : "?");
    }
    std::vector<std::string> values;
};

// One run of the application: the device, the engine and the root.
class AppRun {
public:
    struct Options {
        std::string version = "2.0";
        // Held as a plain pointer and used when the scene is built, so the services have to be
        // alive then. The fixture's member outlives the runs inside a test.
        const FrameworkServices* services = nullptr;  // none: the authored hosts
    };

    // The device takes the bridge and the file service in its constructor, so both are declared
    // before it. The engine comes last and is therefore destroyed first.
    AppRun(const std::filesystem::path& persistent, Options options)
        : device_(bridge_, files_, DeviceSettings(persistent)), h_(EngineOptions(persistent, options.version)) {
        FrameworkAssets::Register(h_.engine().resources());
        // Under the name of the game's type, which the authored configuration asset names.
        h_.engine().resources().types().Register<StartConfig>("SharedAppConfig");
        // The callback runs when the engine loads the scene, not here. It holds its own copy of
        // the options but refers to this object through its pointer.
        h_.AddScene("Start", [this, options](engine::Scene) {
            features = engine::Resources::Load<FeatureList>("Framework/FeatureList");
            if (options.services != nullptr) {
                // The redirect comes before the root is created, so no feature can send its first
                // request to an authored host.
                for (const char* name : {"Flights", "AppUpdateFlights", "Location", "ServerTime"}) {
                    options.services->PointAt(
                        *engine::Resources::Load<Service>(std::string("Framework/Services/") + name));
                }
            }
            // Registered ahead of the root as well, so that the record misses no completion event,
            // however early it is raised.
            engine::Resources::Load<GameEvent>("Framework/Events/FlightsRequestComplete")->Register(&flights);
            auto& root = engine::GameObject::Create("root").AddComponent<ApplicationContext>();
            root.SetFeatures(features);
            root.SetAndroidBridge(&bridge_);
        });
        h_.Launch();
    }
    ~AppRun() {
        // No cache write outlives the run's dispatcher.
        StepUntil([] {
            // A facade without a client has nothing to write and counts as finished. The result of
            // the wait is ignored, so the run still shuts down if the limit passes first.
            for (auto* facade : {&Flights::Flights::Facade(), &Flights::QxAppUpdateFlights::Facade()}) {
                if (facade->Client() != nullptr && facade->Client()->PendingCacheWrites() > 0) return false;
            }
            return true;
        });
        // The device's referrer work is waited for while the dispatcher is still up, and the
        // dispatcher goes last.
        device_.WaitForReferrer();
        GlobalDispatcher::Shutdown();
    }

    // Steps frames until the condition holds and gives false when the limit passes first, which is
    // why the tests assert on the result.
    bool StepUntil(const std::function<bool()>& done) { return engine::testing::StepUntil(h_, done, 15.0f); }
    engine::testing::HeadlessEngine& h() { return h_; }

    engine::Ref<FeatureList> features;
    ListenerRecord flights;

private:
    static platform::AndroidDeviceSettings DeviceSettings(const std::filesystem::path& persistent) {
        platform::AndroidDeviceSettings settings;
        settings.persistentDataPath = persistent;
        // Differs from the "NZ" that the location service replies, so a test can tell the
        // service's answer from the device's region.
        settings.country = "AT";
        // The source and medium read from this text are "promo" and "cross".
        settings.referrerUrl = "utm_source=promo&utm_medium=cross";
        return settings;
    }
    static engine::testing::HeadlessEngine::Options EngineOptions(const std::filesystem::path& persistent,
                                                                  const std::string& version) {
        auto options = engine::testing::HeadlessEngine::WithDebugBuild(true);
        options.assetsPath = engine::testing::SourceDir() / "assets";
        options.application.persistentDataPath = persistent;
        // The main flights client sends this identifier as its "appName", and the tests pick out
        // its requests by it.
        options.application.identifier = "com.quellix.vornak";
        options.application.version = version;
        return options;
    }

    platform::AndroidBridge bridge_;
    engine::FileService files_;
    platform::AndroidDevice device_;
    engine::testing::HeadlessEngine h_;
};

class FrameworkStartTest : public ::testing::Test {
protected:
    FrameworkStartTest() {
        // The two flights clients share the flights endpoint; the app-update one asks under its own name.
        const auto flights = [](const FrameworkServices::Request& request) {
            // Only the app-update client's name gets the short reply with the hash U1. A request
            // with another name, or with none, falls through to the full flights data with H1.
            for (const auto& [name, value] : FrameworkServices::FormFields(request)) {
                if (name == "appName" && value == "platform.qxAppUpdates")
                    return FrameworkServices::Lines({"lastUpdateHash=U1"});
            }
            return FrameworkServices::Reply{.body = kFlights};
        };
        services.server().Script("/quellixFlights/getData.php", flights);
        services.server().Script(
            "/quellixLocation/getCountry.php",
            FrameworkServices::Json(
                R"({"status":"ok","result":{"countryCode":"NZ","refreshDate":"2024-01-01T00:00:00Z"}})"));
        // The timestamp is midnight UTC on 1 January 2024, the same instant as the location
        // reply's refreshDate.
        services.server().Script("/quellixServerTime/getTime.php",
                                 FrameworkServices::Json(R"({"status":"ok","result":{"timestamp":1704067200}})"));
    }

    // The form fields of the requests to a path, by the app name they carry.
    std::vector<FrameworkServices::Form> FormsTo(const std::string& path, const std::string& appName) const {
        // The server's list is never cleared between runs, so with one request per run the index
        // is the run: [0] the first start, [1] the second, [2] the third.
        std::vector<FrameworkServices::Form> forms;
        for (const auto& request : services.server().Requests()) {
            if (request.path != path) continue;
            const FrameworkServices::Form form = FrameworkServices::FormFields(request);
            for (const auto& [name, value] : form) {
                if (name == "appName" && value == appName) forms.push_back(form);
            }
        }
        return forms;
    }
    // The fallback text keeps a field that was sent empty apart from one that was not sent. The
    // first start depends on this, as its "lastUpdateHash" must be there with no value.
    static std::string Field(const FrameworkServices::Form& form, const std::string& wanted) {
        for (const auto& [name, value] : form) {
            if (name == wanted) return value;
        }
        return "(absent)";
    }
    std::size_t RequestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : services.server().Requests()) count += request.path == path ? 1 : 0;
        return count;
    }

    engine::testing::TemporaryFolder persistent;
    FrameworkServices services;
};

TEST_F(FrameworkStartTest, StartsAgainstTheServicesThenWithTheCacheThenAfterAVersionChange) {
    const std::string flightsPath = "/quellixFlights/getData.php";
    {
        // Each start has its own block, so its destructor finishes the cache writes and shuts the
        // dispatcher down before the next start reads the same folder.
        AppRun run(persistent.path(), {.services = &services});
        // The clients finish in no fixed order, so the wait covers each result that is checked
        // below: the event, both stored hashes, the location, the time and the referrer.
        ASSERT_TRUE(run.StepUntil([&] {
            return !run.flights.values.empty() && PlayerPrefs::GetString(Flights::Flights::LastUpdateHashKey) == "H1" &&
                   PlayerPrefs::GetString(Flights::QxAppUpdateFlights::LastUpdateHashKey) == "U1" &&
                   Location::Location::IsRequestCompleted() && ServerTime::ServerTimeFeature::HasFetchedTimestamp() &&
                   Referrer::InstallReferrerSource() == "promo";
        }));
        // The event carries the reply as text, so even 5, 600 and true appear as strings. They
        // become typed values only when a later start overlays them on the configuration. A list
        // of exactly one element also shows that the event was raised once.
        EXPECT_EQ(
            run.flights.values,
            std::vector<std::string>{
                R"({"FlightVersion":"5","LastUpdateHash":"H1","QxInternalConfig":{"FlightsRequestInterval":"600"},"UIConfig":{"DisplayLoginUI":"true"}})"});
        EXPECT_TRUE(std::filesystem::exists(Paths::ConfigCachePath()));
        EXPECT_TRUE(std::filesystem::exists(Paths::AppUpdateConfigCachePath()));
        // The stored country keeps the service's upper case, while CurrentLocation gives it in
        // lower case.
        EXPECT_EQ(PlayerPrefs::GetString(Location::LocationInternal::CachedLocationKey), "NZ");
        EXPECT_EQ(Location::LocationFeature::CurrentLocation(), "nz");
        EXPECT_EQ(ServerTime::ServerTimeFeature::FetchedTime(), 1704067200);
        EXPECT_EQ(Referrer::InstallReferrerMedium(), "cross");
        const auto config = LocalConfig::GetAppConfig<StartConfig>();
        ASSERT_TRUE(config);
        // The reply with 600 has already arrived by now, but it does not change the configuration
        // of the running application. The next start picks it up from the cache.
        EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 1800) << "the first start has the defaults";
        const auto first = FormsTo(flightsPath, "com.quellix.vornak");
        ASSERT_EQ(first.size(), 1u);
        // Empty, not "(absent)": the field is sent even when no earlier reply has left a hash.
        EXPECT_EQ(Field(first[0], "lastUpdateHash"), "");
        EXPECT_EQ(Field(first[0], "version"), "2.0");
        EXPECT_EQ(Field(first[0], "flight"), "test");
        // An unsigned request would give "(absent)", which has 8 characters, and fail here.
        EXPECT_EQ(Field(first[0], "hash").size(), 32u) << "signed";
        EXPECT_TRUE(run.h().LoggedMessages(engine::LogType::Error).empty());
    }
    // Taken between the two runs, so that an unchanged count afterwards proves the second start
    // asked for no location.
    const std::size_t locationRequests = RequestsTo("/quellixLocation/getCountry.php");
    {
        AppRun run(persistent.path(), {.services = &services});
        run.h().Step();
        const auto config = LocalConfig::GetAppConfig<StartConfig>();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->FlightVersion, 5) << "the cache overlays typed fields";
        EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 600);
        EXPECT_TRUE(config->UIConfig.DisplayLoginUI);
        // The count includes the first run's request, so 2 means that this run has sent its own.
        ASSERT_TRUE(run.StepUntil([&] { return FormsTo(flightsPath, "com.quellix.vornak").size() == 2; }));
        EXPECT_EQ(Field(FormsTo(flightsPath, "com.quellix.vornak")[1], "lastUpdateHash"), "H1");
        ASSERT_TRUE(run.StepUntil([&] { return FormsTo(flightsPath, "platform.qxAppUpdates").size() == 2; }));
        EXPECT_EQ(Field(FormsTo(flightsPath, "platform.qxAppUpdates")[1], "lastUpdateHash"), "U1");
        ASSERT_TRUE(run.StepUntil([&] { return Flights::Flights::Facade().Client()->IsRequesting() == false; }));
        // One more frame after the client has gone idle lets a late completion event arrive.
        // Without it the empty list below could merely mean that the check came too early.
        run.h().Step();
        // The server sends the same data with H1 again, and this start already knows that hash, so
        // no event is raised.
        EXPECT_TRUE(run.flights.values.empty()) << "nothing changed since the last accepted reply";
        EXPECT_TRUE(Location::Location::IsRequestCompleted()) << "from the cache";
        EXPECT_EQ(RequestsTo("/quellixLocation/getCountry.php"), locationRequests);
    }
    {
        // The same folder with another version: the cache and the stored hash of version 2.0 are
        // still there when this run begins.
        AppRun run(persistent.path(), {.version = "2.1", .services = &services});
        run.h().Step();
        const auto config = LocalConfig::GetAppConfig<StartConfig>();
        ASSERT_TRUE(config);
        // The cached 600 would show here if the old cache had been overlaid.
        EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 1800) << "a new version starts from the default";
        // The same reply that was passed over in the second start raises the event again, because
        // the hash it is compared with is gone.
        ASSERT_TRUE(run.StepUntil([&] { return !run.flights.values.empty(); }));
        const auto forms = FormsTo(flightsPath, "com.quellix.vornak");
        ASSERT_EQ(forms.size(), 3u);
        EXPECT_EQ(Field(forms[2], "lastUpdateHash"), "") << "the cache was deleted: the server sends the data again";
        EXPECT_EQ(Field(forms[2], "version"), "2.1");
        // The event does not mean that the new cache file is on disk yet, so the file is waited
        // for separately.
        ASSERT_TRUE(run.StepUntil([] { return std::filesystem::exists(Paths::ConfigCachePath()); }));
    }
}

TEST_F(FrameworkStartTest, AnOfflineStartEndsEveryClientInItsFailurePathWhileFramesGoOn) {
    // Without services the redirect is skipped and the clients keep the hosts named in the assets.
    // The fixture's loopback server plays no part.
    AppRun run(persistent.path(), {});
    // Both listeners append to this one list, so a size of 2 stands for both flights clients
    // having failed, in whichever order.
    const auto failed = std::make_shared<std::vector<std::string>>();
    struct FailedRecord : IGameEventListener {
        explicit FailedRecord(std::shared_ptr<std::vector<std::string>> to) : to_(std::move(to)) {}
        // Records the failure text, or "?" for an argument that is not a StringVariable. The test
        // uses only the number of entries, so the wording of the messages is not fixed here.
        void OnEventRaised(engine::Object* arg) override {
            const auto* text = dynamic_cast<StringVariable*>(arg);
            to_->push_back(text != nullptr ? text->Value : "?");
        }
        std::shared_ptr<std::vector<std::string>> to_;
    } flightsFailed(failed), updateFailed(failed);
    engine::Resources::Load<GameEvent>("Framework/Events/FlightsRequestFailed")->Register(&flightsFailed);
    engine::Resources::Load<GameEvent>("Framework/Events/AppUpdateFlightsRequestFailed")->Register(&updateFailed);

    // The callback below writes to this list by reference. The list is destroyed before the run,
    // whose destructor still steps frames, so the subscription has to be removed by the end of the
    // test.
    std::vector<std::string> fetched;
    const base::EventToken token =
        Location::Location::OnLocationFetched().Add([&](const std::string& country) { fetched.push_back(country); });
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    ASSERT_TRUE(run.StepUntil([&] {
        ++frames;
        // Server time is polled, not awaited through an event. Its client may not exist yet in the
        // first frames, hence the null check before asking whether it is still requesting.
        return failed->size() == 2 && !fetched.empty() && ServerTime::ServerTime::Client() != nullptr &&
               !ServerTime::ServerTime::Client()->IsRequesting();
    }));
    // Each service's time-out is 3 s; the authored hosts never resolve.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_GT(frames, 1) << "frames go on while the requests are out";
    // This is the country set in the device settings, passed on once and in upper case.
    EXPECT_EQ(fetched, std::vector<std::string>{"AT"}) << "the region fallback";
    EXPECT_EQ(Location::LocationFeature::CurrentLocation(), "at");
    // Falling back to the region does not count as a completed request, although a location is
    // available.
    EXPECT_FALSE(Location::Location::IsRequestCompleted());
    // Zero is the value when no timestamp has been fetched.
    EXPECT_EQ(ServerTime::ServerTimeFeature::FetchedTime(), 0);
    EXPECT_FALSE(std::filesystem::exists(Paths::ConfigCachePath()));
    EXPECT_TRUE(LocalConfig::GetAppConfig<StartConfig>()) << "the default configuration is in force";
    EXPECT_EQ(Referrer::InstallReferrerSource(), "promo") << "the referrer needs no network";
    // The callback and the two listeners refer to locals of this test, so they are detached before
    // those locals go out of scope and the run's destructor steps on.
    Location::Location::OnLocationFetched().Remove(token);
    engine::Resources::Load<GameEvent>("Framework/Events/FlightsRequestFailed")->Unregister(&flightsFailed);
    engine::Resources::Load<GameEvent>("Framework/Events/AppUpdateFlightsRequestFailed")->Unregister(&updateFailed);
}

}  // namespace
}  // namespace Quellix::testing
