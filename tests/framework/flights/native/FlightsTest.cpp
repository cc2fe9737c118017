// The remote-configuration client and its features against the loopback
// services: the request's items, accepted and skipped replies, the update
// hash over a run of starts (the cache file's fate included), failures, and
// the features' events, flights and build kinds.

#include "framework/flights/FlightsFeature.h"
#include "framework/flights/FlightsInternal.h"
#include "framework/flights/QxAppUpdateFlightsFeature.h"

#include "engine/files/FileService.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/app/ApplicationContext.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/files/Paths.h"
#include "framework/observing/Variables.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quellix::Flights {
namespace {

using testing::FrameworkServices;
using testing::MakeAsset;
using Form = FrameworkServices::Form;
using engine::json::Node;

// Checks the client and the two features end to end, with a scripted loopback service standing in
// for the server. Each test scripts a reply, sends a request, steps the engine until it settles,
// and then compares the sent form, the callbacks, the stored hash and the cache file. Clients made
// one after another share the same PlayerPrefs key and cache path, which is how a run of starts is
// played inside one process. The reply has to be scripted before the request, and the hash or the
// file read only after pending cache writes are done.
constexpr const char* kData =
    "dataType=QxInternalConfig;;;dataValue=ConfigKey=FlightsRequestInterval;ConfigValue=600;;;end";

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records what reaches an asset event.
class EventRecord : public IGameEventListener {
public:
    // Both casts give null for a null argument or another type, so such an event leaves no entry.
    // The size of values therefore counts only events that carried a JSON object or a text.
    void OnEventRaised(engine::Object* arg) override {
        if (const auto* object = dynamic_cast<ObjectVariable*>(arg)) values.push_back(object->Value.dump());
        if (const auto* text = dynamic_cast<StringVariable*>(arg)) values.push_back(text->Value);
    }
    std::vector<std::string> values;
};

// Holds what each test shares. Members are destroyed in reverse order, so the clients and the
// service reference go before the engine h they were used with.
class FlightsTest : public ::testing::Test {
protected:
    // The scene is added before Launch so that the start scene creates the ApplicationContext. The
    // service is pointed at the loopback server last, once the asset exists.
    explicit FlightsTest(bool debugBuild = true) : h(Options(debugBuild)) {
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        service = MakeAsset<Service>();
        service->SetName("Flights");
        services.PointAt(*service);
    }
    ~FlightsTest() override {
        // No cache write outlives the test's dispatcher.
        for (FlightsFacade* facade : {&Flights::Facade(), &QxAppUpdateFlights::Facade()}) {
            // A facade has a client only if a test set one up. Taking shared ownership keeps it
            // alive while its writes are waited for along with those of the clients from Start.
            if (facade->Client() != nullptr) clients.push_back(facade->Client()->shared_from_this());
        }
        // The wait is bounded at 15 seconds and its result is not checked, so a stuck write delays
        // the teardown but does not hang it.
        engine::testing::StepUntil(
            h,
            [this] {
                for (const auto& client : clients) {
                    if (client->PendingCacheWrites() > 0) return false;
                }
                return true;
            },
            15.0f);
        h.engine().files().ResetCalls();
        GlobalDispatcher::Shutdown();
    }

    // Static because the constructor calls it while h, the first member, is still being built. The
    // identifier set here comes back as the appName that the feature tests expect.
    static engine::testing::HeadlessEngine::Options Options(bool debugBuild) {
        auto options = engine::testing::HeadlessEngine::WithDebugBuild(debugBuild);
        options.application.identifier = "com.quellix.vornak";
        options.application.version = "2.0";
        return options;
    }

    // A client as a new start makes it.
    std::shared_ptr<FlightsInternal> Start() {
        // Key and path are the same for each client made here, so a new one picks up the hash and
        // cache file the one before it left behind.
        auto client = std::make_shared<FlightsInternal>(service, std::string(Flights::LastUpdateHashKey),
                                                        Paths::ConfigCachePath());
        client->Complete = [this](const Node& response) { completed.push_back(response.dump()); };
        client->Failed = [this](const std::string& error) { failed.push_back(error); };
        // Keeping the client lets the destructor wait for its cache writes, even when the test has
        // dropped its own pointer.
        clients.push_back(client);
        return client;
    }
    // Requests, settles the reply and waits for the cache write it made.
    void Request(FlightsInternal& client, FrameworkServices::Reply reply) {
        // The reply must be queued before the request goes out. The ASSERT lines below leave only
        // this helper, so a test carries on after a failed wait, with the failure recorded.
        services.Script(*service, std::move(reply));
        client.RequestForData("app", "2.0", "u1", "test");
        EXPECT_TRUE(client.IsRequesting());
        ASSERT_TRUE(FrameworkServices::Settle(h));
        EXPECT_FALSE(client.IsRequesting());
        // The client stops requesting before its cache write is necessarily done. The hash is
        // stored only when that write succeeds, so reading either earlier could see the old state.
        ASSERT_TRUE(engine::testing::StepUntil(
            h, [&] { return client.PendingCacheWrites() == 0; }, 15.0f));
    }
    // Takes the last form field, which is lastUpdateHash in the order the first test pins. The
    // marker text separates a request that never went out from one that sent an empty hash, as a
    // first start does.
    std::string SentHash() const {
        const Form form = services.FormOf(*service);
        return form.empty() ? "(no request)" : form.back().second;
    }
    std::string StoredHash() const { return engine::PlayerPrefs::GetString(Flights::LastUpdateHashKey); }

    engine::testing::HeadlessEngine h;
    FrameworkServices services;
    engine::Ref<Service> service;
    std::vector<std::string> completed;
    std::vector<std::string> failed;
    std::vector<std::shared_ptr<FlightsInternal>> clients;
};

TEST_F(FlightsTest, TheRequestCarriesItsItemsAndAnAcceptedReplyIsCachedThenPassedOn) {
    const auto client = Start();
    Request(*client, FrameworkServices::Lines({"flight=12", "lastUpdateHash=H1", kData}));
    // The hash item is sent even while it is empty, and the comparison covers the order of the
    // items as well as their values.
    EXPECT_EQ(
        services.FormOf(*service),
        (Form{{"appName", "app"}, {"version", "2.0"}, {"udid", "u1"}, {"flight", "test"}, {"lastUpdateHash", ""}}));
    // The flight number stays text in the JSON, \"12\", while the client's FlightVersion holds it
    // as the integer 12. The same text must reach the callback and the cache file.
    const std::string expected =
        R"({"FlightVersion":"12","LastUpdateHash":"H1","QxInternalConfig":{"FlightsRequestInterval":"600"}})";
    EXPECT_EQ(completed, std::vector<std::string>{expected});
    EXPECT_EQ(client->FlightVersion, 12);
    EXPECT_EQ(ReadText(Paths::ConfigCachePath()), expected);
    EXPECT_EQ(StoredHash(), "H1");

    // A request while one runs is dropped; the cross-promotion form sets only its two items.
    services.Script(*service, FrameworkServices::Lines({"flight=x", "lastUpdateHash=H2"}));
    client->RequestForData("u2");
    // Two requests in total are expected below, not three: this one is dropped because the one
    // before it is still running, and its values must not show in the form.
    client->RequestForData("other", "9", "u3", "live");
    ASSERT_TRUE(FrameworkServices::Settle(h));
    EXPECT_EQ(services.RequestsTo(*service).size(), 2u);
    // Only udid and lastUpdateHash differ from the first form: u2 from the call, and H1 from the
    // first accepted reply. The app name, version and flight are as that request had them.
    EXPECT_EQ(
        services.FormOf(*service),
        (Form{{"appName", "app"}, {"version", "2.0"}, {"udid", "u2"}, {"flight", "test"}, {"lastUpdateHash", "H1"}}));
    // The earlier 12 does not survive a flight that cannot be read. The reply itself still counts
    // as accepted, because H2 differs from the H1 that was sent.
    EXPECT_EQ(client->FlightVersion, 0) << "a flight that is not a number";
    EXPECT_EQ(completed.size(), 2u);
}

// The rows are one continuous history: nothing resets the stored hash or the cache file between
// them, so each row's sent value depends on the rows above. Inserting or reordering rows changes
// what the later ones must expect.
TEST_F(FlightsTest, TheUpdateHashOverARunOfStarts) {
    engine::testing::FaultyFileCalls faults;
    struct Case {
        const char* name;
        std::vector<std::string_view> reply;
        bool deleteCache;  // a new version deleted it before this start
        bool failWrite;    // this start's cache write fails
        const char* sent;
        bool accepted;
        const char* stored;  // afterwards
    };
    // A reply is accepted when its hash differs from the one sent, or when it has data but no hash
    // line. With the cache deleted, an empty hash is sent although H2 is stored, so a reply of H2
    // is accepted again. After the failed write H3 is passed on but H2 stays stored, so the next
    // start sends H2 and takes H3 once more.
    const Case starts[] = {
        {"first start", {"lastUpdateHash=H1", kData}, false, false, "", true, "H1"},
        {"unchanged", {"lastUpdateHash=H1", kData}, false, false, "H1", false, "H1"},
        {"changed", {"lastUpdateHash=H2", kData}, false, false, "H1", true, "H2"},
        {"no hash line: accepted every time", {kData}, false, false, "H2", true, "H2"},
        {"the cache deleted by a new version", {"lastUpdateHash=H2", kData}, true, false, "", true, "H2"},
        {"a failed cache write keeps the old hash", {"lastUpdateHash=H3", kData}, false, true, "H2", true, "H2"},
        {"so the next start asks again", {"lastUpdateHash=H3", kData}, false, false, "H2", true, "H3"},
        {"no recognised line", {"hello"}, false, false, "H3", false, "H3"},
    };
    for (const Case& start : starts) {
        SCOPED_TRACE(start.name);
        // Only the file goes; the hash in PlayerPrefs stays at H2. The empty hash sent in this row
        // shows that the client does not rely on a stored hash without its cache.
        if (start.deleteCache) std::filesystem::remove(Paths::ConfigCachePath());
        // Ends the fault set up by an earlier row, so that it touches one start only.
        h.engine().files().ResetCalls();
        if (start.failWrite) {
            // The cache write goes through a rename, and failing that with EIO makes the whole
            // write fail.
            faults.FailNext(engine::testing::FileCall::Rename, EIO, "baboy");
            h.engine().files().InterposeCalls(faults);
        }
        completed.clear();
        // Made after the file is deleted and the fault is in place, so the client meets that state
        // from its beginning, as a real start would.
        const auto client = Start();
        FrameworkServices::Reply reply;
        for (const std::string_view line : start.reply) reply.body.append(line).append("\n");
        Request(*client, reply);
        EXPECT_EQ(SentHash(), start.sent);
        // A failed write still counts one completion: the data is passed on even though it could
        // not be kept.
        EXPECT_EQ(completed.size(), start.accepted ? 1u : 0u);
        EXPECT_EQ(StoredHash(), start.stored);
        // The client's own view must agree with PlayerPrefs, so after the failed write it reports
        // H2 and not the H3 it received.
        EXPECT_EQ(client->LastUpdateHash(), start.stored);
    }
    // The next start writes the cache as well, so a count of one also shows that the fault was
    // taken away in time.
    EXPECT_EQ(faults.Count(engine::testing::FileCall::Rename), 1);
}

TEST_F(FlightsTest, FailuresReachFailedAndAreNotCached) {
    const auto client = Start();
    // Only the message of the error line is passed on; neither the code 404 nor the trailing text
    // appears in the expected failure.
    Request(*client, FrameworkServices::ErrorLine(404, "No flight", "more"));
    // The body holds a valid hash line, but the HTTP status decides: the status line becomes the
    // error and the body is ignored.
    Request(*client, FrameworkServices::Status(500, "lastUpdateHash=H9"));
    // The hash line arrives whole before the connection drops, and still a reply that was cut
    // short must not be accepted.
    Request(*client, FrameworkServices::Dropped(FrameworkServices::Drop::MidBody, "lastUpdateHash=H9\n"));
    EXPECT_EQ(failed, (std::vector<std::string>{"No flight", "HTTP/1.1 500 Internal Server Error", "Connection lost"}));
    EXPECT_TRUE(completed.empty());
    EXPECT_FALSE(std::filesystem::exists(Paths::ConfigCachePath()));
    EXPECT_EQ(StoredHash(), "");

    // A busy single-run service refuses: the client does not stay requesting.
    failed.clear();
    service->MultipleExecution = false;
    services.Script(*service, FrameworkServices::Lines({"lastUpdateHash=H1"}));
    // Occupies the service with a run started outside the client; a result above zero shows that
    // it began.
    EXPECT_GT(service->Execute(), 0);
    client->RequestForData("app", "2.0", "u1", "test");
    EXPECT_FALSE(client->IsRequesting());
    // Checked before any step of the engine: the refusal arrives during the call itself.
    EXPECT_EQ(failed, std::vector<std::string>{std::string(Service::BusyError)});
    // Lets the occupying run end, which frees the service for the request below.
    ASSERT_TRUE(FrameworkServices::Settle(h));
    Request(*client, FrameworkServices::Lines({"lastUpdateHash=H1"}));
    EXPECT_EQ(completed.size(), 1u) << "a later request of the run goes out";

    // With a null service reference the error must come straight from the call, so no stepping is
    // needed before it is read.
    auto none = std::make_shared<FlightsInternal>(engine::Ref<Service>(), "key", "");
    std::string error;
    none->Failed = [&](const std::string& text) { error = text; };
    none->RequestForData("u");
    EXPECT_EQ(error, FlightsInternal::NoServiceError);
}

// The features, with the facade's client and their asset events.
class FlightsFeatureTest : public FlightsTest {
protected:
    // The feature gets the same service asset as the base fixture, so Script and FormOf see its
    // requests too. Separate records for the two events show which outcome was raised.
    explicit FlightsFeatureTest(bool debugBuild = true) : FlightsTest(debugBuild) {
        ApplicationInfo::AutoSetup();
        feature = MakeAsset<FlightsFeature>();
        feature->GetFlightData = service;
        feature->FlightsRequestCompleteEvent = MakeAsset<GameEvent>();
        feature->FlightsRequestFailedEvent = MakeAsset<GameEvent>();
        feature->FlightsRequestCompleteEvent->Register(&completeEvents);
        feature->FlightsRequestFailedEvent->Register(&failedEvents);
    }

    // The context lives only for the duration of this call.
    void InitFeature(Feature& which) {
        testing::NullContext context;
        which.Init(context);
    }
    engine::Ref<FlightsFeature> feature;
    EventRecord completeEvents;
    EventRecord failedEvents;
};

TEST_F(FlightsFeatureTest, InitAndEveryResumeRaiseTheOutcomeAsAssetEvents) {
    // Init sends a request by itself, so the reply has to be waiting before it.
    services.Script(*service, FrameworkServices::Lines({"lastUpdateHash=H1", kData}));
    InitFeature(*feature);
    ASSERT_TRUE(FrameworkServices::Settle(h));
    EXPECT_EQ(services.FormOf(*service)[0], (Form::value_type{"appName", "com.quellix.vornak"}));
    ASSERT_EQ(completeEvents.values.size(), 1u);
    // Without a flight line in the reply, the JSON has no FlightVersion member at all.
    EXPECT_EQ(completeEvents.values[0],
              R"({"LastUpdateHash":"H1","QxInternalConfig":{"FlightsRequestInterval":"600"}})");

    services.Script(*service, FrameworkServices::ErrorLine(3, "Down"));
    feature->OnResume();
    ASSERT_TRUE(FrameworkServices::Settle(h));
    EXPECT_EQ(failedEvents.values, std::vector<std::string>{"Down"});

    // Disabled: no request, but the live flight still goes.
    feature->SetIsEnabled(false);
    feature->RequestServerData();
    // An immediate check is enough, because a request that goes out marks the client as requesting
    // before the call returns.
    EXPECT_FALSE(Flights::Facade().Client()->IsRequesting());
    feature->OverridenAppName = "other.app";
    feature->RequestLiveFlight();
    ASSERT_TRUE(FrameworkServices::Settle(h));
    const Form live = services.FormOf(*service);
    // The overriding name replaces the application identifier, and the flight is live although
    // this is a debug build, which would otherwise ask for test.
    EXPECT_EQ(live[0].second, "other.app");
    EXPECT_EQ(live[3], (Form::value_type{"flight", "live"}));

    // Gone with the asset: its subscriptions too.
    engine::Object::DestroyImmediate(feature.get());
    // These events outlive the feature. A subscription left behind would be called after the asset
    // was destroyed, so both counts have to drop to zero.
    EXPECT_EQ(Flights::RequestComplete().Count(), 0u);
    EXPECT_EQ(Flights::RequestFailed().Count(), 0u);
}

TEST_F(FlightsFeatureTest, DebugBuildsAskForTestOrTheOverriddenFlight) {
    struct Case {
        std::optional<int> flag, number;
        const char* flight;
    };
    // The override needs the flag set to 1 and a number that is not negative: 1 with 7 gives
    // \"7\", while 1 with -1, 0 with 7, and 1 without a number all give \"test\".
    const Case cases[] = {
        {std::nullopt, std::nullopt, "test"}, {1, 7, "7"}, {1, -1, "test"}, {0, 7, "test"}, {1, std::nullopt, "test"},
    };
    auto& fields = *feature;
    for (const Case& c : cases) {
        // Clears the row before, so that an empty optional means a missing key and not a leftover
        // value.
        engine::PlayerPrefs::DeleteAll();
        if (c.flag) engine::PlayerPrefs::SetInt("OverrideFlights", *c.flag);
        if (c.number) engine::PlayerPrefs::SetInt("OverrideFlightNumber", *c.number);
        // The names of the two preference keys are serialized fields of the feature, so the test
        // fills them through JSON, as loaded asset data would.
        engine::json::JsonUtility::FromJsonOverwrite(
            R"({"_OverrideFlightsBoolKey":"OverrideFlights","_OverrideFlightsNumberKey":"OverrideFlightNumber"})",
            fields);
        EXPECT_EQ(feature->GetFlightParamString(), c.flight);
    }
    // The feature's Init is not run in this test, so the facade is given its client directly
    // before the override request needs one.
    Flights::Init(service);
    services.Script(*service, FrameworkServices::Lines({"ok"}));
    // The last row left the flag set but no number, so the 42 in the form can come only from this
    // argument.
    feature->RequestServerDataOverride(42);
    ASSERT_TRUE(FrameworkServices::Settle(h));
    EXPECT_EQ(services.FormOf(*service)[3], (Form::value_type{"flight", "42"}));
}

TEST_F(FlightsFeatureTest, TheAppUpdateTwinHasItsOwnNameVersionFlightAndHash) {
    const auto update = MakeAsset<QxAppUpdateFlightsFeature>();
    update->GetFlightData = service;
    services.Script(*service, FrameworkServices::Lines({"lastUpdateHash=U1"}));
    InitFeature(*update);
    ASSERT_TRUE(FrameworkServices::Settle(h));
    // The twin has a client of its own, and its hash is stored after its cache write, so the wait
    // has to watch that client.
    ASSERT_TRUE(engine::testing::StepUntil(
        h, [] { return QxAppUpdateFlights::Facade().Client()->PendingCacheWrites() == 0; }, 15.0f));
    // Name and version are the twin's fixed values, not the application's identifier and its
    // version 2.0.
    EXPECT_EQ(services.FormOf(*service), (Form{{"appName", "platform.qxAppUpdates"},
                                               {"version", "1.0"},
                                               {"udid", ApplicationInfo::Udid()},
                                               {"flight", "test"},
                                               {"lastUpdateHash", ""}}));
    EXPECT_EQ(engine::PlayerPrefs::GetString(QxAppUpdateFlights::LastUpdateHashKey), "U1");
    EXPECT_TRUE(std::filesystem::exists(Paths::AppUpdateConfigCachePath()));
    EXPECT_EQ(StoredHash(), "") << "the flights client's hash is its own";
}

// Repeats the feature fixture with a release build; the flag has to travel down to the base
// constructor because the engine is launched there.
class ReleaseFlightsFeatureTest : public FlightsFeatureTest {
protected:
    ReleaseFlightsFeatureTest() : FlightsFeatureTest(false) {}
};

TEST_F(ReleaseFlightsFeatureTest, ReleaseBuildsAskForTheLiveFlightAndIgnoreTheOverride) {
    // The same flag and number that give \"7\" in a debug build, so only the build kind can change
    // the result.
    engine::PlayerPrefs::SetInt("OverrideFlights", 1);
    engine::PlayerPrefs::SetInt("OverrideFlightNumber", 7);
    engine::json::JsonUtility::FromJsonOverwrite(
        R"({"_OverrideFlightsBoolKey":"OverrideFlights","_OverrideFlightsNumberKey":"OverrideFlightNumber"})",
        *feature);
    EXPECT_EQ(feature->GetFlightParamString(), "live");
    Flights::Init(service);
    feature->RequestServerDataOverride(42);
    // The override request is dropped before it reaches the client, so there is nothing to settle.
    EXPECT_FALSE(Flights::Facade().Client()->IsRequesting());

    const auto update = MakeAsset<QxAppUpdateFlightsFeature>();
    update->GetFlightData = service;
    services.Script(*service, FrameworkServices::Lines({"ok"}));
    InitFeature(*update);
    ASSERT_TRUE(FrameworkServices::Settle(h));
    // The twin follows the build kind too: live here, test in a debug build.
    EXPECT_EQ(services.FormOf(*service)[3], (Form::value_type{"flight", "live"}));
}

}  // namespace
}  // namespace Quellix::Flights
