// The program's SDK stand-ins wired into the first scene: the analytics
// hub's launch events reach the mobile analytics journal (First_Launch and
// App_Launch on a first run, App_Launch only after it), every analytics
// step runs once, and the ads SDK is stepped and bound.

#include "app/SdkStandIns.h"

#include "app/GameScenes.h"
#include "app/LoadHooks.h"
#include "engine/scene/SceneManager.h"
#include "framework/config/LocalConfig.h"
#include "game/frame/ads/AdsManager.h"
#include "game/frame/analytics/AnalyticsSession.h"
#include "game/frame/analytics/LogManager.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vornak::app::testing {
namespace {

using Vornak::Global::SavesController;

// The names of the events journalled so far, in order.
std::vector<std::string> LoggedEvents(const platform::SdkJournal& journal) {
    std::vector<std::string> names;
    for (const nlohmann::ordered_json& line : journal.Read()) {
        if (line.value("call", "") == "LogEvent") names.push_back(line.value("name", ""));
    }
    return names;
}

int Calls(const platform::SdkJournal& journal, const std::string& call) {
    int count = 0;
    for (const nlohmann::ordered_json& line : journal.Read()) count += line.value("call", "") == call ? 1 : 0;
    return count;
}

class SdkStandInsTest : public ::testing::Test {
protected:
    // One run of the program to its single-player scene and a few frames on.
    void Run(const std::function<void(SdkStandIns&)>& check) {
        engine::testing::HeadlessEngine::Options options;
        options.assetsPath = engine::testing::SourceDir() / "assets";
        options.application.persistentDataPath = folder.path();
        std::optional<SdkStandIns> sdks;  // outlives the engine
        engine::testing::HeadlessEngine h(options);
        sdks.emplace(h.engine(), false);
        RegisterLoadHooks(h.engine());
        RegisterScenes(h.engine(), &*sdks);
        h.Launch();
        for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "GameSP"; ++frame) h.Step();
        h.Step(30);
        sdks->Settle();
        check(*sdks);
        Quellix::LocalConfig::SetConfig(nullptr);
    }
    engine::testing::TemporaryFolder folder;
};

TEST_F(SdkStandInsTest, AFirstRunJournalsFirstLaunchThenTheLaunchAndASecondOnlyTheLaunch) {
    Run([](SdkStandIns& sdks) {
        EXPECT_EQ(LoggedEvents(sdks.mobileAnalytics.journal()),
                  (std::vector<std::string>{"First_Launch", "App_Launch"}));
        // Every analytics step ran, once.
        ASSERT_NE(Vornak::LogManager::SharedInstance(), nullptr);
        EXPECT_TRUE(Vornak::LogManager::SharedInstance()->IsStarted());
        EXPECT_EQ(SavesController::SessionCount(), 1);
        EXPECT_EQ(SavesController::DaysOfPlaying(), 1);
        EXPECT_EQ(Calls(sdks.gameAnalytics.journal(), "Initialize"), 1);
        EXPECT_NE(Vornak::Ads::AdsManager::Manager(), nullptr);
        EXPECT_TRUE(SavesController::AnalyticsPersistence<Vornak::AnalyticsPersistenceFile>());
        // The ads SDK is bound and stepped: initialised with the adapter's ad units.
        EXPECT_TRUE(sdks.ads.IsInitialized());
        EXPECT_FALSE(sdks.ads.adUnits().empty());
    });
    Run([](SdkStandIns& sdks) {
        // Also the first run's lines; its quit is this run's force quit.
        EXPECT_EQ(LoggedEvents(sdks.mobileAnalytics.journal()),
                  (std::vector<std::string>{"First_Launch", "App_Launch", "App_Exit", "App_Launch"}));
        EXPECT_EQ(SavesController::SessionCount(), 2);
        EXPECT_EQ(SavesController::DaysOfPlaying(), 1);
    });
}

}  // namespace
}  // namespace vornak::app::testing
