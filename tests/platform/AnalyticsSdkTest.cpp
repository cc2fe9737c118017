/*
 * Checks the analytics, attribution and push wrappers, mostly through the journal each of them
 * writes. An SDK is built on a file service and a fresh folder, its calls are made in order, and
 * the journal read back as JSON must match line by line. Two tests listen to callbacks: the
 * readiness answer, which arrives on another thread, and the listeners for push tokens and
 * messages.
 */
#include "platform/analytics/GameAnalyticsSdk.h"
#include "platform/analytics/InstallAttributionSdk.h"
#include "platform/analytics/MobileAnalyticsSdk.h"

#include "engine/files/FileService.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

class AnalyticsSdkTest : public ::testing::Test {
protected:
    std::filesystem::path persistent() const { return folder_.path() / "persistent"; }

    engine::testing::TemporaryFolder folder_;
    engine::FileService files_;
};

TEST_F(AnalyticsSdkTest, MobileAnalyticsJournalsEveryCallInOrder) {
    {
        // The block ends the first SDK's life before another opens the same folder, as two runs of
        // the app would.
        MobileAnalyticsSdk sdk(files_, {persistent()});
        sdk.SetAnalyticsCollectionEnabled(true);
        sdk.LogEvent("App_Launch", {{"level", "3"}, {"mode", "single \"quoted\""}});
        sdk.SetUserId("user-1");
        sdk.SetUserProperty("country", "AT");
        sdk.CrashLog("loaded");
        sdk.SetCrashCollectionEnabled(false);
        sdk.SetCrashUserId("user-1");
        sdk.SetCrashCustomKey("build", "42");
    }
    // A later run appends to the same file.
    MobileAnalyticsSdk again(files_, {persistent()});
    again.LogEvent("Second_Run");
    const std::vector<Json> lines = again.journal().Read();
    // Nested braces of string and value pairs become JSON objects. The last entry shows that an
    // event without parameters is journaled with an empty object, not without the key.
    const std::vector<Json> expected = {
        {{"call", "SetAnalyticsCollectionEnabled"}, {"enabled", true}},
        {{"call", "LogEvent"}, {"name", "App_Launch"}, {"parameters", {{"level", "3"}, {"mode", "single \"quoted\""}}}},
        {{"call", "SetUserId"}, {"id", "user-1"}},
        {{"call", "SetUserProperty"}, {"name", "country"}, {"value", "AT"}},
        {{"call", "CrashLog"}, {"message", "loaded"}},
        {{"call", "SetCrashCollectionEnabled"}, {"enabled", false}},
        {{"call", "SetCrashUserId"}, {"id", "user-1"}},
        {{"call", "SetCrashCustomKey"}, {"key", "build"}, {"value", "42"}},
        {{"call", "LogEvent"}, {"name", "Second_Run"}, {"parameters", Json::object()}},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(again.journal().file(), persistent() / "mobile-analytics.jsonl");
}

TEST_F(AnalyticsSdkTest, ReadinessAnswersTheConfiguredStatusOnAWorkerThread) {
    // With a single thread the final check for a different thread could not hold.
    VORNAK_SKIP_IN_BROWSER_BUILD("its work runs on the caller's thread: the page has one");
    for (const char* status : {"Available", "UnavailableMissing"}) {
        SCOPED_TRACE(status);
        MobileAnalyticsSdk sdk(files_, {persistent(), status});
        std::string heard;
        std::thread::id thread;
        sdk.CheckAndFixDependencies([&](const std::string& answer) {
            heard = answer;
            thread = std::this_thread::get_id();
        });
        // The callback writes heard and thread from the worker, so both may be read only after
        // this wait.
        sdk.WaitForWorkers();
        EXPECT_EQ(heard, status);
        EXPECT_NE(thread, std::this_thread::get_id());
    }
}

TEST_F(AnalyticsSdkTest, PushTokensAndMessagesReachTheListeners) {
    MobileAnalyticsSdk sdk(files_, {persistent()});
    std::vector<std::string> heard;
    sdk.tokenReceived().Add([&](const std::string& token) { heard.push_back("token " + token); });
    sdk.messageReceived().Add([&](const PushMessage& message) {
        heard.push_back("message from " + message.from + " " + message.data.at("OpenDestination"));
    });
    sdk.DeliverToken("t-1");
    sdk.DeliverMessage({"sender", {{"OpenDestination", "shop"}, {"FudReward", "50"}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"token t-1", "message from sender shop"}));
    // Each delivery reaches its listener and is journaled too, with the whole data map, including
    // FudReward, which the listener does not look at.
    const auto lines = sdk.journal().Read();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["data"]["FudReward"], "50");
}

TEST_F(AnalyticsSdkTest, AttributionInstancesPerKeyAndOptOut) {
    InstallAttributionSdk sdk(files_, persistent());
    // The reference must stay valid while other instances are made: it is used further down, after
    // key-2. Making an instance journals nothing, so no line for key-2 is expected.
    InstallAttributionSdk::Instance& instance = sdk.GetInstance("key-1");
    EXPECT_EQ(&sdk.GetInstance("key-1"), &instance);
    EXPECT_NE(&sdk.GetInstance("key-2"), &instance);
    instance.Connect();
    instance.Connect("vornak://promo");
    instance.SubscribeAdImpressions();
    instance.SendEvent("App_Launch");
    instance.OptOut();
    // After OptOut an event is still journaled, but with sent false.
    instance.SendEvent("After_Opt_Out");
    // Connect without a link leaves out deferredAppLink instead of writing it empty.
    const std::vector<Json> expected = {
        {{"call", "Connect"}, {"apiKey", "key-1"}},
        {{"call", "Connect"}, {"apiKey", "key-1"}, {"deferredAppLink", "vornak://promo"}},
        {{"call", "SubscribeAdImpressions"}, {"apiKey", "key-1"}},
        {{"call", "SendEvent"}, {"apiKey", "key-1"}, {"name", "App_Launch"}, {"sent", true}},
        {{"call", "OptOut"}, {"apiKey", "key-1"}},
        {{"call", "SendEvent"}, {"apiKey", "key-1"}, {"name", "After_Opt_Out"}, {"sent", false}},
    };
    EXPECT_EQ(sdk.journal().Read(), expected);
}

TEST_F(AnalyticsSdkTest, GameAnalyticsStart) {
    GameAnalyticsSdk sdk(files_, persistent());
    // A call before Initialize is accepted and journaled; the initialized field records the state
    // at that moment, which is why the same call is made on both sides.
    sdk.CheckStartingFrameRate(30);
    sdk.Initialize();
    sdk.CheckStartingFrameRate(60);
    const std::vector<Json> expected = {
        {{"call", "CheckStartingFrameRate"}, {"framesPerSecond", 30.0}, {"initialized", false}},
        {{"call", "Initialize"}},
        {{"call", "CheckStartingFrameRate"}, {"framesPerSecond", 60.0}, {"initialized", true}},
    };
    EXPECT_EQ(sdk.journal().Read(), expected);
}

}  // namespace
}  // namespace platform
