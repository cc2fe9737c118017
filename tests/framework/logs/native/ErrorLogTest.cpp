// The error and crash logs against the loopback services: one request per
// description per run, the additional info's pairs, the engine log's errors
// and exceptions (never its warnings), the build type's defaults, the held
// secrets kept off the wire, and a crash record's text.

#include "framework/logs/ErrorLog.h"

#include "engine/log/Debug.h"
#include "engine/system/SystemService.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/device/SystemInfoUtility.h"
#include "framework/logs/CrashLoggerFeature.h"
#include "framework/logs/ErrorLogFeature.h"
#include "framework/logs/ErrorLogInternal.h"
#include "framework/networking/HashCalculator.h"
#include "tests/support/native/LogServices.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quellix {
namespace {

using testing::FrameworkServices;
using testing::MakeAsset;
using testing::NullContext;
using Strings = std::vector<std::string>;

// Raises errors through the engine's log or through ErrorLog itself, lets the requests settle, and
// reads back the form fields that were sent and the report files left on disk. ErrorLog is shared
// by the whole process: a feature's Init starts a run, which remembers the descriptions it has
// seen, and Shutdown ends it. Anything that must be sent has to be raised after Init, and the
// fixture shuts the log down so that no run reaches into the next test.
class ErrorLogTest : public ::testing::Test, protected testing::LogServices {
protected:
    // Tests run as a release build unless told otherwise, because a debug build sends no reports
    // by default.
    explicit ErrorLogTest(bool debug = false) : LogServices(engine::testing::HeadlessEngine::WithDebugBuild(debug)) {}
    ~ErrorLogTest() override { ErrorLog::Shutdown(); }

    // Gives a new feature that is not yet initialized, so that a test can change its settings
    // before Init reads them.
    engine::Ref<ErrorLogFeature> Feature() {
        const auto feature = MakeAsset<ErrorLogFeature>();
        feature->SubmitErrorLogServiceAndroid = service;
        return feature;
    }
    // The five standard pairs as the device gives them.
    static std::string StandardPairs(const std::string& skip = {}) {
        std::string pairs;
        const std::pair<std::string, std::string> standard[] = {
            {"udid", ApplicationInfo::Udid()},
            {"version", ApplicationInfo::Version() + " " + std::to_string(ApplicationInfo::VersionCode())},
            {"systemVersion", SystemInfoUtility::SystemVersion()},
            {"deviceModel", engine::SystemInfo::deviceModel()},
        };
        for (const auto& [key, value] : standard) {
            if (key != skip) pairs += key + "=" + value + "; ";
        }
        return pairs + "timeSinceSessionStart=";
    }

    NullContext context;
};

TEST_F(ErrorLogTest, EachEngineErrorOncePerRunWithTheStandardPairs) {
    Feature()->Init(context);
    for (int i = 0; i < 2; ++i) {
        engine::Debug::LogError("Boom");  // the same description: the same text raised at the same place
        engine::Debug::LogWarning("Only a warning");
        engine::Debug::Log("Only a line");
    }
    // Settling here also fixes the order: the first error has arrived before the exception is
    // raised, so it is descriptions[0].
    ASSERT_TRUE(Settle());  // requests in flight together may arrive in any order
    engine::Debug::LogException(std::runtime_error("Thrown"));
    ASSERT_TRUE(Settle());

    const Strings descriptions = Sent("errorDescription");
    // Two from six log calls and one exception: the repeated error is dropped, and warnings and
    // plain lines are not reported.
    ASSERT_EQ(descriptions.size(), 2u);
    // A search from position 0 that returns 0 is a prefix test. More text follows the message
    // after a line break.
    EXPECT_EQ(descriptions[0].rfind("Boom\n", 0), 0u) << descriptions[0];
    EXPECT_NE(descriptions[1].find("Thrown"), std::string::npos) << descriptions[1];
    const std::string info = Sent("additionalInfo")[0];
    EXPECT_EQ(info.rfind(StandardPairs(), 0), 0u) << info;
    EXPECT_TRUE(info.ends_with("; ")) << info;
    // Each pair ends in a semicolon, so five of them mean the five standard pairs and nothing
    // else.
    EXPECT_EQ(std::count(info.begin(), info.end(), ';'), 5) << info;
    EXPECT_EQ(Sent("appName")[0], ApplicationInfo::AppName());

    // A new run reports the same description again.
    ErrorLog::Shutdown();
    Feature()->Init(context);
    engine::Debug::LogError("Boom");
    ASSERT_TRUE(Settle());
    // The sent list spans both runs: two from the first and one from the second.
    EXPECT_EQ(Sent("errorDescription").size(), 3u);
}

TEST_F(ErrorLogTest, TheCallersPairsComeFirst) {
    Feature()->Init(context);
    ErrorInfoMap mine;
    mine.Set("slot", "2");
    // The caller's value is replaced by the device's, but the pair keeps its place: slot, then
    // udid with the real value, then the other four.
    mine.Set("udid", "mine");
    ErrorLog::LogError("Save file hash does not match with save file", &mine);
    ASSERT_TRUE(Settle());
    const std::string info = Sent("additionalInfo").at(0);
    EXPECT_EQ(info.rfind("slot=2; udid=" + ApplicationInfo::Udid() + "; " + StandardPairs("udid"), 0), 0u) << info;
    // Six entries: slot plus the five standard pairs, with udid counted once.
    EXPECT_EQ(mine.Count(), 6u) << "the caller's map gets the standard pairs";
}

TEST_F(ErrorLogTest, BeforeInitADescriptionIsRecordedButNotSent) {
    // No service is set up yet, so nothing goes out, but the description is remembered. The same
    // text after Init is then taken for a repeat.
    ErrorLog::LogError("Early");
    Feature()->Init(context);
    ErrorLog::LogError("Early");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(services.RequestsTo(*service).empty());
}

TEST_F(ErrorLogTest, HeldSecretsNeverGoOnTheWire) {
    const auto calculator = MakeAsset<HashCalculator>();
    // Giving the calculator its key is enough for the log to mask it; the test never hands the key
    // to ErrorLog.
    calculator->PrivateKey = "dummy-private-key-4711";
    Feature()->Init(context);
    // The server's failure makes the log keep the report on disk, so that the file can be checked
    // as well as the request.
    services.Script(*service, FrameworkServices::Status(500));
    engine::Debug::LogError("Signing with dummy-private-key-4711 failed");
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Sent("errorDescription").size(), 1u);
    // Only the key is replaced; the words around it arrive unchanged.
    EXPECT_EQ(Sent("errorDescription")[0].rfind("Signing with *** failed", 0), 0u);
    const Strings spooled = Files("Errors");
    ASSERT_EQ(spooled.size(), 1u);
    EXPECT_EQ(engine::File::ReadAllText(Folder("Errors") / spooled[0]).find("dummy-private-key"), std::string::npos);
}

TEST_F(ErrorLogTest, ADisabledFeatureSetsUpNothing) {
    // A report left by an earlier run: a disabled feature must not send that one either.
    Plant("Errors", "5.log", R"({"ID":5,"Description":"Old","AdditionalInfo":""})");
    const auto feature = Feature();
    feature->SetIsEnabled(false);
    feature->Init(context);
    engine::Debug::LogError("Boom");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(services.RequestsTo(*service).empty());
    EXPECT_EQ(ErrorLog::Logger(), nullptr);
}

TEST_F(ErrorLogTest, ACrashRecordGoesOutAsItsText) {
    // The record must be in the folder before Init, which picks up and sends what it finds there.
    Plant(
        "Crashes", "9.log",
        R"({"ID":9,"ErrorDescription":"SIGSEGV","StackTrace":"main+12","BuildVersion":"1.4","Date":638396676000000000,)"
        R"("DeviceID":"dev-1","DeviceModel":"Pixel","SystemName":"Android","SystemVersion":"33","VersionCode":14,)"
        R"("TimeSinceSessionStart":12.5})");
    const auto feature = MakeAsset<CrashLogger::CrashLoggerFeature>();
    feature->SubmitCrashLogServiceAndroid = service;
    feature->Init(context);
    ASSERT_TRUE(Settle());
    // Pins the text exactly, including the spelling strackTrace, the 12-hour date form and the new
    // labels: DeviceID becomes udid and TimeSinceSessionStart becomes timeSpent.
    EXPECT_EQ(Sent("crashLog"),
              Strings{"date = 01/01/2024 01:00:00 AM\nbuildVersion = 1.4\nversionCode = 14\nmodel = Pixel\n"
                      "system = Android\nsystemVersion = 33\ntimeSpent = 12.5\nudid = dev-1\n"
                      "reason = SIGSEGV\nstrackTrace = main+12"});
    EXPECT_EQ(Sent("appName"), Strings{ApplicationInfo::AppName()});
    // A record that was delivered is removed, so that the next start does not send it again.
    EXPECT_TRUE(Files("Crashes").empty());
}

class DebugBuildErrorLogTest : public ErrorLogTest {
protected:
    DebugBuildErrorLogTest() : ErrorLogTest(true) {}
};

TEST_F(DebugBuildErrorLogTest, DebugBuildsSendNothingByDefault) {
    Feature()->Init(context);
    engine::Debug::LogError("Boom");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(services.RequestsTo(*service).empty());
    // The report is not kept on disk either, so a later run cannot send it.
    EXPECT_TRUE(Files("Errors").empty());

    // Ends the silent run before a second feature is set up, so that Init starts afresh with the
    // changed setting.
    ErrorLog::Shutdown();
    const auto feature = Feature();
    // Has to be set before Init, which decides whether this run reports at all.
    feature->SetSendReportsInDebugMode(true);
    feature->Init(context);
    engine::Debug::LogError("Boom");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Sent("errorDescription").size(), 1u);
}

}  // namespace
}  // namespace Quellix
