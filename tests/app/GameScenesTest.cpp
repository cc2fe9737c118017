#include "app/GameScenes.h"

#include "engine/application/ApplicationState.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/global/GameController.h"
#include "game/frame/tuning/VornakConfigManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vornak::app::testing {
namespace {

TEST(GameScenesTest, AFreshStartReachesTheSinglePlayerSceneThroughTheStepsAndTheLoader) {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    engine::testing::HeadlessEngine h(options);
    RegisterScenes(h.engine());
    h.Launch();
    for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "GameSP"; ++frame) h.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GameSP");
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Mobile-UI").isLoaded());
    // The tuning step ran and registered its assets.
    ASSERT_NE(Vornak::Global::VornakConfigManager::PlayerConfig(), nullptr);
    EXPECT_EQ(Vornak::Global::VornakConfigManager::PlayerConfig()->gm_playerCtrl_abilitiesSlotsAmount_i(), 4);
    EXPECT_EQ(Vornak::Global::VornakConfigManager::CommonJSONConfig()->WorldCommonConfig().worldSize.x, 128.0f);
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty()) << h.LoggedMessages(engine::LogType::Error)[0];
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Exception).empty());
    std::ifstream log(std::filesystem::path(h.engine().application().persistentDataPath()) / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().rfind(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> NEW SESSION STARTED\n\n\n", 0), 0u);
}

}  // namespace
}  // namespace vornak::app::testing
