// The remote configuration's payloads applied to SharedAppConfig: what the
// overwrite changes, what it ignores, and that the values change only on the
// main thread's completion, followed by one configuration-updated notice.

#include "game/frame/flights/ConfigManagerComponent.h"

#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "framework/config/ConfigUpdatedEvent.h"
#include "framework/config/LocalConfig.h"
#include "framework/observing/GlobalObserver.h"
#include "framework/observing/Variables.h"
#include "framework/threading/GlobalDispatcher.h"
#include "game/frame/config/SharedAppConfig.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Vornak::Config::testing {
namespace {

using engine::testing::HeadlessEngine;
using Quellix::GlobalDispatcher;
using Quellix::LocalConfig;
using Quellix::Observing::ConfigUpdatedEvent;
using Quellix::Observing::GlobalObserver;

// Each test gets its own manager and configuration. The configuration is installed as the
// LocalConfig, so a payload reaches it the way it would in the game, and the fixture counts the
// notices that follow.
class ConfigManagerComponentTest : public ::testing::Test {
protected:
    // The dispatcher must be up before a payload is handed over, because the completion arrives
    // through its queue. The manager is never given the configuration directly: it finds it
    // through LocalConfig, so the tests read the same object that the manager writes.
    explicit ConfigManagerComponentTest(bool debug = true) : h(HeadlessEngine::WithDebugBuild(debug)) {
        h.Launch();
        GlobalDispatcher::Init();
        manager = &engine::GameObject::Create("ConfigManager").AddComponent<ConfigManagerComponent>();
        config = engine::ScriptableObject::CreateInstance<SharedAppConfig>();
        LocalConfig::SetConfig(config);
        GlobalObserver::AddObserver(observer);
    }
    // Undoes the process-wide registrations of the constructor. The observer captures this, so
    // leaving it registered would let a later notice call into a destroyed fixture.
    ~ConfigManagerComponentTest() override {
        GlobalObserver::RemoveObserver(observer);
        LocalConfig::SetConfig(nullptr);
        GlobalDispatcher::Shutdown();
    }

    // The completion event's argument, as the flights feature raises it.
    void Succeed(const std::string& payload) {
        // Calls the handler directly, so no request is involved. The local reference ends with
        // this function, while the worker may still be running on the payload.
        const auto variable = engine::ScriptableObject::CreateInstance<Quellix::ObjectVariable>();
        variable->Value = engine::json::Node::parse(payload);
        manager->OnFlightsSuccess(variable.get());
    }
    // Runs the main queue until the worker's outcome has been handled (the
    // page build runs the worker at once). Only an upper bound on real time.
    void Settle() {
        // Waits for either outcome, a notice or a warning. Both must be absent on entry, or the
        // loop is skipped and the queue runs just once; this is why tests that settle repeatedly
        // set notices back to 0. At the deadline the wait simply ends, and the caller's
        // expectations report the missing outcome.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (notices == 0 && Warnings().empty() && std::chrono::steady_clock::now() < until) {
            GlobalDispatcher::RunQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more pass handles work queued behind the outcome, so that a second notice would be
        // counted too.
        GlobalDispatcher::RunQueue();
    }
    // The success message of debug builds is of type Log, so it neither appears here nor ends the
    // wait in Settle.
    std::vector<std::string> Warnings() const { return h.LoggedMessages(engine::LogType::Warning); }
    std::string Text() const { return engine::json::JsonUtility::ToJson(*config); }

    HeadlessEngine h;
    ConfigManagerComponent* manager = nullptr;
    engine::Ref<SharedAppConfig> config;
    int notices = 0;
    // The notice has to carry the installed object itself, which shows that the values were
    // overwritten in place and not in a new configuration. The callback is kept as a member
    // because adding and removing take the same observer.
    const GlobalObserver::Callback<ConfigUpdatedEvent> observer = [this](const ConfigUpdatedEvent& event) {
        ++notices;
        EXPECT_EQ(event.Config.get(), config.get());
    };
};

// Each case starts from the defaults and compares the whole configuration as JSON, so a change to
// a field outside the case's list fails as well.
TEST_F(ConfigManagerComponentTest, APayloadReplacesOnlyTheKeysItHolds) {
    struct Case {
        const char* name;
        const char* payload;
        const char* changes;  // the fields that differ from the defaults afterwards
    };
    const SharedAppConfigValues defaults;
    const Case cases[] = {
        {"one nested key", R"({"QxInternalConfig":{"FlightsRequestInterval":600}})",
         R"({"QxInternalConfig":{"FlightsRequestInterval":600}})"},
        // The flights dictionary holds texts: they read into the typed fields.
        {"texts into numbers and flags",
         R"({"FlightVersion":"5","QxInternalConfig":{"MultitaskMinTimeForLogin":"45"},)"
         R"("UIConfig":{"DisplayLoginUI":"false","DisplayQuestButton":"False","DisplayRankedToggle":"TRUE"}})",
         R"({"FlightVersion":5,"QxInternalConfig":{"MultitaskMinTimeForLogin":45},)"
         R"("UIConfig":{"DisplayLoginUI":false,"DisplayRankedToggle":true,"DisplayQuestButton":false}})"},
        {"a text field", R"({"GameplayConfig":{"DailyLoginTime":"06:30"},"LastUpdate":"H1"})",
         R"({"LastUpdate":"H1","GameplayConfig":{"DailyLoginTime":"06:30"}})"},
        {"a text that is no number leaves the field", R"({"QxInternalConfig":{"FlightsRequestInterval":"soon"}})",
         "{}"},
        {"unknown keys", R"({"AdsConfig":{"Interval":"5"},"TestValue":"3"})", "{}"},
        {"a member of the wrong kind is skipped", R"({"QxInternalConfig":[600],"UIConfig":{"DisplayLoginUI":{}}})",
         "{}"},
    };
    // The values are set back so that one case cannot lean on the changes of the one before, and
    // notices must be 0 for Settle to wait.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config->SetValues(defaults);
        notices = 0;
        Succeed(c.payload);
        Settle();
        // Payloads that change nothing, such as the text "soon" for a number, still end in one
        // notice and no warning.
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
        SharedAppConfigValues expected = defaults;
        // The expected values come from typed JSON: the payload's "5" is compared with a plain 5,
        // and "TRUE" with true.
        engine::json::JsonUtility::FromJsonOverwrite(c.changes, expected);
        EXPECT_EQ(engine::json::JsonUtility::ToJson(config->Values()), engine::json::JsonUtility::ToJson(expected));
    }
    // The first case, field by field.
    config->SetValues(defaults);
    notices = 0;
    Succeed(R"({"QxInternalConfig":{"FlightsRequestInterval":600}})");
    Settle();
    // Plain literals here, since the table builds its expectation with the JSON reader. The
    // untouched "18:00" shows that a section missing from the payload keeps its default.
    EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 600);
    EXPECT_EQ(config->GameplayConfig.DailyLoginTime, "18:00");
}

TEST_F(ConfigManagerComponentTest, WhatIsNoStringKeyedMapIsIgnoredSilently) {
    const std::string before = Text();
    // An array is refused even when its one element would be a valid payload by itself.
    for (const char* payload : {"[1,2]", R"([{"QxInternalConfig":{"FlightsRequestInterval":600}}])", "600", "null",
                                R"("QxInternalConfig")"}) {
        SCOPED_TRACE(payload);
        Succeed(payload);
    }
    manager->OnFlightsSuccess(nullptr);
    const auto text = engine::ScriptableObject::CreateInstance<Quellix::StringVariable>();
    // This text would parse to a valid payload. It is ignored because it comes in a StringVariable
    // and not in an ObjectVariable.
    text->Value = R"({"FlightVersion":"5"})";
    manager->OnFlightsSuccess(text.get());
    // Settle would use up its ten seconds here, as neither a notice nor a warning is expected to
    // end it.
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(h.logged().empty()) << h.logged()[0].message;
}

TEST_F(ConfigManagerComponentTest, TheValuesChangeOnlyInTheCompletionOnTheMainThread) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the page's one thread runs the overwrite and its completion at once");
    Succeed(R"({"QxInternalConfig":{"FlightsRequestInterval":600}})");
    // The worker may be done already; the configuration waits for the main queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Nothing has run the main queue since Succeed, so the default of 1800 must still stand,
    // however far the worker has got.
    EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 1800);
    EXPECT_EQ(notices, 0);
    Settle();
    EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 600);
    EXPECT_EQ(notices, 1);
}

TEST_F(ConfigManagerComponentTest, WithoutALocalConfigurationTheOverwriteFailsWithAWarningAndNoNotice) {
    // A plain AppConfig is installed, not an empty reference: a configuration of another type
    // counts as none. The fixture's own configuration is no longer installed but still held, so
    // Text() can show that it was left alone.
    LocalConfig::SetConfig(engine::ScriptableObject::CreateInstance<Quellix::AppConfig>());
    const std::string before = Text();
    Succeed(R"({"FlightVersion":"5"})");
    Settle();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Flights error: There is no local application configuration."});
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Text(), before);
}

TEST_F(ConfigManagerComponentTest, DebugBuildsLogTheConfigurationAndAFailureIsAWarning) {
    Succeed(R"({"FlightVersion":7})");
    Settle();
    const std::vector<std::string> logged = h.LoggedMessages(engine::LogType::Log);
    // Asserted, because the next lines index the list.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Flights complete: " + Text());
    EXPECT_NE(logged[0].find("\"FlightVersion\":7"), std::string::npos);

    const auto error = engine::ScriptableObject::CreateInstance<Quellix::StringVariable>();
    error->Value = "HttpError: 0: Could not resolve host";
    // The failure is logged within this call, so no Settle is needed, and the error text follows
    // the prefix unchanged.
    manager->OnFlightsFail(error.get());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Flights failed: HttpError: 0: Could not resolve host"});
}

class ConfigManagerComponentReleaseTest : public ConfigManagerComponentTest {
protected:
    // The debug choice has to reach the engine before it launches in the base constructor, so it
    // is passed as an argument.
    ConfigManagerComponentReleaseTest() : ConfigManagerComponentTest(false) {}
};

TEST_F(ConfigManagerComponentReleaseTest, ReleaseBuildsLogNothingOnSuccess) {
    Succeed(R"({"FlightVersion":7})");
    Settle();
    // The new value proves that the payload was applied, so the empty log below is not merely the
    // result of nothing having happened.
    EXPECT_EQ(config->FlightVersion, 7);
    EXPECT_TRUE(h.logged().empty()) << h.logged()[0].message;
}

}  // namespace
}  // namespace Vornak::Config::testing
