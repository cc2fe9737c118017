// A headless run of the authored analytics and error-log features against
// the loopback services and the SDK stand-ins: events by mask reach their
// networks; the event log's service down for three entries, then a restart
// with the service back empties "qxLogs" in order, each entry once; an
// engine error sends one error request with the five standard pairs.

#include "engine/files/FileService.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "framework/analytics/Analytics.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "framework/app/ApplicationContext.h"
#include "framework/logs/ErrorLog.h"
#include "framework/logs/ErrorLogFeature.h"
#include "framework/registry/FrameworkAssets.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/analytics/InstallAttributionSdk.h"
#include "platform/analytics/MobileAnalyticsSdk.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Quellix::Analytics {
namespace {

using testing::FrameworkServices;
using Strings = std::vector<std::string>;

constexpr const char* kEventLogPath = "/quellixLogs/submitLog.php";
constexpr const char* kErrorLogPath = "/quellixErrors/submitError.php";

// One run of a release build on the authored features, the device's files in `persistent`.
class AppRun {
public:
    AppRun(const std::filesystem::path& persistent, const FrameworkServices& services)
        : h_(Options(persistent)),
          mobile_(files_, {.persistentDataPath = persistent}),
          attribution_(files_, persistent) {
        FrameworkAssets::Register(h_.engine().resources());
        h_.AddScene("Start",
                    [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h_.Launch();
        h_.Step();
        // The services are redirected before either feature is initialised below, so the features
        // start out with the loopback address instead of the authored one.
        for (const char* name : {"EventLog", "ErrorLog"}) {
            services.PointAt(*engine::Resources::Load<Service>(std::string("Framework/Services/") + name));
        }
        feature = engine::Resources::Load<AnalyticsFeature>("Framework/Features/Analytics");
        // The SDKs are set before Init, and the feature gets plain pointers to members of this
        // object. They stay valid only as long as the run does.
        feature->SetSdks({&mobile_, &attribution_});
        engine::Resources::Load<ErrorLogFeature>("Framework/Features/ErrorLog")->Init(context_);
        feature->Init(context_);
        mobile_.WaitForWorkers();
        h_.Step();  // the mobile analytics SDK's readiness reaches the main thread
    }
    // The body runs while the SDK members still exist. The process-wide networks, error log and
    // dispatcher are therefore cleared before the objects they were set up with are destroyed.
    ~AppRun() {
        Analytics::SetNetworks({});
        ErrorLog::Shutdown();
        GlobalDispatcher::Shutdown();
    }

    bool Settle() { return FrameworkServices::Settle(h_); }
    // The journal's events, in order.
    static Strings Events(const platform::SdkJournal& journal, const char* call) {
        Strings names;
        for (const auto& line : journal.Read()) {
            // Lines of other calls are skipped before their name is read, so only the wanted call
            // needs a "name" that holds text.
            if (line["call"] == call) names.push_back(line["name"].get<std::string>());
        }
        return names;
    }

    engine::Ref<AnalyticsFeature> feature;
    const platform::MobileAnalyticsSdk& mobile() const { return mobile_; }
    const platform::InstallAttributionSdk& attribution() const { return attribution_; }

private:
    // Static, because it is called from the initialiser list, before the members exist.
    static engine::testing::HeadlessEngine::Options Options(const std::filesystem::path& persistent) {
        auto options = engine::testing::HeadlessEngine::WithDebugBuild(false);
        options.assetsPath = engine::testing::SourceDir() / "assets";
        options.application.persistentDataPath = persistent;
        return options;
    }

    testing::AttachedDevice device_;
    // Declared ahead of the two SDKs, which take it in their constructors. Members are destroyed
    // in reverse order, so it also outlives them.
    engine::FileService files_;
    engine::testing::HeadlessEngine h_;
    platform::MobileAnalyticsSdk mobile_;
    platform::InstallAttributionSdk attribution_;
    testing::NullContext context_;
};

class AnalyticsRunTest : public ::testing::Test {
protected:
    // The event names of the event log's requests, in order.
    Strings EventLogNames() const {
        Strings names;
        for (const auto& request : services.server().Requests()) {
            if (request.path != kEventLogPath) continue;
            for (const auto& [name, value] : FrameworkServices::FormFields(request)) {
                if (name != "log") continue;
                // The 11 is the length of "event_name=". For a value that begins
                // "event_name=Mask_1;;;" the start is 11, the separator is found at 17, and the 6
                // characters between them are the name.
                const std::size_t start = value.find("event_name=") + 11;
                names.push_back(value.substr(start, value.find(";;;", start) - start));
            }
        }
        return names;
    }
    // The order of a directory listing is unspecified, so callers use the result for its size, not
    // its sequence. With the error code passed in, a spool folder that does not exist gives an
    // empty list instead of an exception.
    std::vector<std::string> Spooled() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(persistent.path() / "qxLogs", error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    engine::testing::TemporaryFolder persistent;
    FrameworkServices services;
};

TEST_F(AnalyticsRunTest, EventsReachTheirNetworksAndTheEventLogCatchesUpAfterARestart) {
    // A refused request is still recorded by the server, so the test can see each attempt although
    // the entry stays in the spool.
    services.server().Script(kEventLogPath, FrameworkServices::Status(503));
    services.server().Script(kErrorLogPath, FrameworkServices::Lines({"ok"}));
    {
        AppRun run(persistent.path(), services);
        // The expectations below show how the masks split: 1 selects the event log, 24 (8 + 16)
        // the mobile SDK, and the 4 that 29 has over 25 the attribution SDK. Mask_24 sets two bits
        // yet gives a single mobile event.
        const std::pair<const char*, std::int32_t> sent[] = {
            {"Mask_1", 1}, {"Mask_24", 24}, {"Mask_25", 25}, {"Mask_29", 29}};
        for (const auto& [name, mask] : sent) {
            run.feature->LogEvent(name, "Gameplay", std::nullopt, static_cast<QxAnalyticsNetworkType>(mask));
            // Settling after each event keeps the requests in the order of the calls. The list
            // expected below has one attempt for each entry, so a new event does not resend the
            // ones already waiting.
            ASSERT_TRUE(run.Settle());
        }
        EXPECT_EQ(EventLogNames(), (Strings{"Mask_1", "Mask_25", "Mask_29"}));
        EXPECT_EQ(AppRun::Events(run.mobile().journal(), "LogEvent"), (Strings{"Mask_24", "Mask_25", "Mask_29"}));
        EXPECT_EQ(AppRun::Events(run.attribution().journal(), "SendEvent"), Strings{"Mask_29"});
        EXPECT_EQ(Spooled().size(), 3u) << "the service is down: all three wait in the spool";

        engine::Debug::LogError("Engine failure");
        ASSERT_TRUE(run.Settle());
        const auto errors = services.server().Requests();
        std::size_t errorRequests = 0;
        for (const auto& request : errors) {
            if (request.path != kErrorLogPath) continue;
            ++errorRequests;
            for (const auto& [name, value] : FrameworkServices::FormFields(request)) {
                if (name != "additionalInfo") continue;
                // Five semicolons for five pairs. The search for the keys is case-sensitive, so
                // "systemVersion=" cannot stand in for a missing "version=".
                EXPECT_EQ(std::count(value.begin(), value.end(), ';'), 5) << value;
                for (const char* key :
                     {"udid=", "version=", "systemVersion=", "deviceModel=", "timeSinceSessionStart="}) {
                    EXPECT_NE(value.find(key), std::string::npos) << key;
                }
            }
        }
        // The total also covers the refused event-log requests, which must not lead to error
        // requests of their own.
        EXPECT_EQ(errorRequests, 1u);
    }

    // The first run has ended with its block, so its destructor cannot clear what the next run
    // sets up. From here on the event log accepts entries.
    services.server().Script(kEventLogPath, FrameworkServices::Lines({"ok"}));
    AppRun again(persistent.path(), services);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(again.Settle());
    // The server's list spans both runs: the first three names are the refused attempts, the last
    // three the resends. The second run logs nothing itself, so those can come only from the
    // spool.
    EXPECT_EQ(EventLogNames(), (Strings{"Mask_1", "Mask_25", "Mask_29", "Mask_1", "Mask_25", "Mask_29"}))
        << "each spooled entry once more, in order";
    EXPECT_TRUE(Spooled().empty());
}

}  // namespace
}  // namespace Quellix::Analytics
