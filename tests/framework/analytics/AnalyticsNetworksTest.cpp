// The outside-service networks on the SDK stand-ins, and the in-house
// client's bridge: events and dimensions around readiness (which the SDK
// answers on a worker thread), a failed readiness, push messaging started
// once, the attribution filter, and attributes without a value.

#include "framework/analytics/FirebaseAnalyticsNetwork.h"

#include "engine/files/FileService.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ResourceStore.h"
#include "engine/system/SystemService.h"
#include "engine/threads/ThreadGroup.h"
#include "framework/analytics/Analytics.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/analytics/TenjinAnalyticsNetwork.h"
#include "framework/analytics/ZelkorCloudAnalyticsNetwork.h"
#include "framework/app/ApplicationContext.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/analytics/InstallAttributionSdk.h"
#include "platform/analytics/MobileAnalyticsSdk.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quellix::Analytics {
namespace {

using Quellix::testing::MakeAsset;
using Strings = std::vector<std::string>;

// "call", with ":name", ":key" and "=value" where the line has them.
Strings Calls(const platform::SdkJournal& journal) {
    // Reads the whole journal from its start, so expected lists must include the start-up calls
    // too. The parts come in a fixed order: a crash key reads "SetCrashCustomKey:UDID=" and then
    // its value.
    Strings calls;
    for (const auto& line : journal.Read()) {
        std::string call = line["call"].get<std::string>();
        if (line.contains("name")) call += ":" + line["name"].get<std::string>();
        if (line.contains("key")) call += ":" + line["key"].get<std::string>();
        if (line.contains("value")) call += "=" + line["value"].get<std::string>();
        calls.push_back(std::move(call));
    }
    return calls;
}

// Records what the network hands over. Setting handles to false does not block deliveries: the
// push messaging test does so and still receives its token after asking for messaging explicitly.
class Handler : public FirebaseNotificationHandler {
public:
    bool CanHandleCloudMessaging() const override { return handles; }
    void OnFirebaseTokenReceived(const std::string& token) override { tokens.push_back(token); }
    void OnFirebaseNotificationReceived(const platform::PushMessage& message) override {
        messages.push_back(message.from);
    }
    bool handles = true;
    Strings tokens;
    Strings messages;
};

// Writes into a list owned by the test, because the network takes ownership of the client itself.
// The list must outlive any call made on the client.
class RecordingClient : public IZelkorCloudClient {
public:
    explicit RecordingClient(Strings& calls) : calls_(calls) {}
    void LogEvent(const std::string& eventName, const ZelkorCloudAttributes& attributes) override {
        std::string call = eventName;
        // Keeps the keys but not the values, and marks an attribute that has no value: won=true
        // and an empty none give "Game_End won none(none)".
        for (const auto& [key, value] : attributes) call += " " + key + (value.has_value() ? "" : "(none)");
        calls_.push_back(call);
    }
    void SetDimension(const std::string& name, const std::string& value) override {
        calls_.push_back(name + "=" + value);
    }

private:
    Strings& calls_;
};

class AnalyticsNetworksTest : public ::testing::Test {
protected:
    explicit AnalyticsNetworksTest(std::string status = "Available")
        : mobile(files, {.persistentDataPath = folder.path(), .dependencyStatus = std::move(status)}),
          attribution(files, folder.path()) {
        // The scene is registered before Launch, and one frame runs before the test body starts.
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
    }
    ~AnalyticsNetworksTest() override {
        Analytics::SetNetworks({});
        mobile.WaitForWorkers();
    }

    // The SDKs are bound before Init, which starts the readiness check. With init false the
    // network comes back unbound and not started, for the test where the feature does both.
    engine::Ref<FirebaseAnalyticsNetwork> Firebase(engine::Ref<Handler> handler = {}, bool init = true) {
        const auto network = MakeAsset<FirebaseAnalyticsNetwork>();
        network->type = QxAnalyticsNetworkType::Firebase;
        network->_FirebaseNotificationHandler = handler;
        if (!init) return network;
        network->BindSdks({&mobile, &attribution});
        network->Init();
        return network;
    }
    // The readiness answer of the SDK's worker, then the frame that hands it over.
    void Ready() {
        // The wait has to come first: a frame run before the worker has answered would have
        // nothing to hand over, and the network would still be waiting afterwards.
        mobile.WaitForWorkers();
        h.Step();
    }
    // Calls the network directly, without the mask and cloning of the dispatch, and with a
    // customer value of 0.
    static void Log(AnalyticsNetwork& network, const std::string& name, AnalyticsEventData data = {}) {
        AnalyticsEvent event(name, "Gameplay", std::move(data));
        network.LogEvent(event, 0);
    }

    // Declaration order matters: mobile and attribution are built from folder and files, so those
    // two must stand above them. The engine comes last and is therefore destroyed first.
    engine::testing::TemporaryFolder folder;
    engine::FileService files;
    platform::MobileAnalyticsSdk mobile;
    platform::InstallAttributionSdk attribution;
    engine::testing::HeadlessEngine h;
};

TEST_F(AnalyticsNetworksTest, EventsAndDimensionsWaitForReadinessOnTheMainThread) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the SDK's worker thread: the page answers readiness at once");
    const auto network = Firebase();
    // One event with an empty key, a value of none and a good pair. Only the good pair may
    // survive, and the event itself must still be sent.
    Log(*network, "Early",
        AnalyticsEventData{{"", AnalyticsValue(1)}, {"none", AnalyticsValue()}, {"kept", AnalyticsValue(2.5f)}});
    network->SetCustomDimension("skin", 1, "cat");
    // The same dimension set twice before readiness leaves just the later value, so the journal
    // shows a single SetUserProperty with "doggy".
    network->SetCustomDimension("skin", 1, "doggy");
    mobile.WaitForWorkers();  // answered on the worker, not yet handed over
    EXPECT_EQ(Calls(mobile.journal()), Strings{"CheckAndFixDependencies"});
    EXPECT_FALSE(FirebaseAnalyticsNetwork::IsInitialized());

    // This frame delivers the readiness answer to the main thread.
    h.Step();
    Log(*network, "First_After");
    Log(*network, "Second_After");
    // The order is part of the check. The waiting dimension goes out ahead of the events, and the
    // waiting event follows the first one logged after readiness: First_After, Early,
    // Second_After.
    EXPECT_EQ(
        Calls(mobile.journal()),
        (Strings{"CheckAndFixDependencies", "SetAnalyticsCollectionEnabled", "SetUserId", "SetCrashUserId",
                 "SetCrashCustomKey:UDID=" + engine::SystemInfo::deviceUniqueIdentifier(),
                 std::string("SetCrashCustomKey:Debug=") + (engine::Debug::isDebugBuild() ? "YES" : "NO"),
                 "SetUserProperty:skin=doggy", "LogEvent:First_After", "LogEvent:Early", "LogEvent:Second_After"}));
    // Entry 8, counted from 0, is LogEvent:Early in the list above. The float 2.5 is sent as the
    // text "2.5".
    EXPECT_EQ(mobile.journal().Read()[8]["parameters"].dump(), R"({"kept":"2.5"})");
    const Strings logged = h.LoggedMessages(engine::LogType::Log);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Failed log event. name=Early; category=Gameplay"), 2)
        << "the empty key and the value none, each dropped with a line";
    EXPECT_FALSE(network->CachedEvents());
    EXPECT_FALSE(network->CachedDimensions());
}

TEST_F(AnalyticsNetworksTest, PushMessagingStartsOnceAtTheLaterOfReadinessAndTheRequest) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the SDK's own thread");
    const auto handler = MakeAsset<Handler>();
    handler->handles = false;
    const auto network = Firebase(handler);
    FirebaseAnalyticsNetwork::InitializeCloudMessaging();  // before readiness: waits for it
    // Delivered before anything has subscribed, so this token must be missing from the handler's
    // list at the end.
    mobile.DeliverToken("too-early");
    Ready();
    // With the request made before readiness this makes three. If each one subscribed, "token-1"
    // would be recorded more than once.
    FirebaseAnalyticsNetwork::InitializeCloudMessaging();
    FirebaseAnalyticsNetwork::InitializeCloudMessaging();
    engine::ThreadGroup sdkThread;  // the SDK delivers on a thread of its own
    sdkThread.Start([this] {
        mobile.DeliverToken("token-1");
        mobile.DeliverMessage({"sender", {{"k", "v"}}});
    });
    // Joining first makes the empty check meaningful: both deliveries have already happened, and
    // the handler has still seen nothing until the next frame runs.
    sdkThread.Join();
    EXPECT_TRUE(handler->tokens.empty()) << "handed to the main thread first";
    h.Step();
    EXPECT_EQ(handler->tokens, Strings{"token-1"}) << "subscribed once, after readiness";
    EXPECT_EQ(handler->messages, Strings{"sender"});
}

// Runs the same fixture with an SDK whose dependency check does not answer "Available".
class FailedReadinessTest : public AnalyticsNetworksTest {
protected:
    FailedReadinessTest() : AnalyticsNetworksTest("MissingDependencies") {}
};

TEST_F(FailedReadinessTest, NothingIsSentOrKeptForTheRun) {
    const auto network = Firebase();
    // One event is logged before the answer and one after it. The first is dropped when the
    // failure arrives, the second is not stored at all, and neither leaves a trace in the journal.
    Log(*network, "Before");
    Ready();
    Log(*network, "After");
    network->SetCustomDimension("skin", 1, "doggy");
    EXPECT_EQ(Calls(mobile.journal()), Strings{"CheckAndFixDependencies"});
    EXPECT_FALSE(network->CachedEvents()) << "nothing is kept that will never go";
    EXPECT_FALSE(network->CachedDimensions());
    int errors = 0;
    for (const std::string& line : h.LoggedMessages(engine::LogType::Log)) {
        // Each matching line adds 1, so the sum counts how often the failure was reported: once in
        // a debug build, not at all otherwise.
        errors += line.find("Could not resolve all Firebase dependencies: MissingDependencies") != std::string::npos;
    }
    EXPECT_EQ(errors, engine::Debug::isDebugBuild() ? 1 : 0);
}

class Refusing : public TenjinEventHelper {
public:
    bool CanLogEvent(const std::string&) const override { return false; }
};

TEST_F(AnalyticsNetworksTest, TheAttributionServiceGetsOnlyNamesTheFilterAllows) {
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "a refusing filter" : "no filter");
        const auto network = MakeAsset<TenjinAnalyticsNetwork>();
        // Both passes write to the same attribution journal, so each uses a key of its own by
        // which its lines can be told apart below.
        network->ApiKey = filtered ? "FILTERED0000000000000000000000KEY" : "PLAIN00000000000000000000000000KEY";
        if (filtered) {
            // The network is given a template and not a finished helper; the filter is a component
            // that the template adds to its root object.
            h.engine().resources().RegisterTemplate("RefusingHelper",
                                                    [](engine::GameObject& root) { root.AddComponent<Refusing>(); });
            network->eventHelperTemplate =
                engine::Ref<engine::Template>(h.engine().resources().FindTemplate("RefusingHelper"));
        }
        network->BindSdks({&mobile, &attribution});
        network->Init();
        Log(*network, "App_Launch", AnalyticsEventData{{"game_mode", AnalyticsValue("ranked")}});
        Log(*network, "Game_Start");
        Strings calls;
        for (const auto& line : attribution.journal().Read()) {
            // The default "" makes a line without a key count as not ours, where indexing it
            // directly could fail.
            if (line.value("apiKey", "") != network->ApiKey) continue;
            calls.push_back(line["call"].get<std::string>() +
                            (line.contains("name") ? ":" + line["name"].get<std::string>() : ""));
        }
        // The filter holds back events only: Connect and SubscribeAdImpressions appear in both
        // passes.
        const Strings expected =
            filtered ? Strings{"Connect", "SubscribeAdImpressions"}
                     : Strings{"Connect", "SubscribeAdImpressions", "SendEvent:App_Launch", "SendEvent:Game_Start"};
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(AnalyticsNetworksTest, AnAttributeWithoutAValueReachesOnlyTheNetworksThatKeepIt) {
    Strings client;
    const auto zelkor = MakeAsset<ZelkorCloudAnalyticsNetwork>();
    zelkor->type = QxAnalyticsNetworkType::ZelkorCloud;
    zelkor->SetClient(std::make_unique<RecordingClient>(client));
    const auto feature = MakeAsset<AnalyticsFeature>();
    // The Firebase network is added without SDKs and not initialised; SetSdks supplies them
    // through the feature, so it must run before the feature's Init.
    feature->Networks = {Firebase({}, false), zelkor};
    feature->SetSdks({&mobile, &attribution});
    Quellix::testing::NullContext context;
    feature->Init(context);
    // Readiness is settled before logging, so the event goes straight out and the last two journal
    // lines are the ones checked below.
    Ready();
    feature->LogEvent("Game_End", "Gameplay",
                      AnalyticsEventData{{"won", AnalyticsValue(true)}, {"none", AnalyticsValue()}},
                      QxAnalyticsNetworkType::NoTenjinAndQxLogs);
    feature->SetCustomDimension("skin", 7, "doggy");
    EXPECT_EQ(client, (Strings{"Game_End won none(none)", "skin=doggy"}));
    const auto lines = mobile.journal().Read();
    EXPECT_EQ(lines.back()["call"], "SetUserProperty");
    // The dimension is the last line, so the event is the one before it. Here the attribute
    // without a value is gone and true has become the text "True", whereas the in-house client was
    // given both keys.
    EXPECT_EQ(lines[lines.size() - 2]["parameters"].dump(), R"({"won":"True"})");
}

}  // namespace
}  // namespace Quellix::Analytics
