/*
 * Starts the whole application on a headless engine with the source tree's assets and steps it
 * until the single-player scene is active. It then checks what the start left behind: loaded
 * scenes, tuning and local configuration, the log, the save files and the state of the skins, fuds
 * and nicknames. The checks read static managers and files on disk, so they depend on the launch
 * and the frame loop having run first.
 */
#include "app/GameScenes.h"

#include "app/LoadHooks.h"

#include "engine/application/ApplicationState.h"
#include "engine/scene/SceneManager.h"
#include "framework/ambit/StringUtility.h"
#include "framework/config/LocalConfig.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/daily/SharedDailyLoginTime.h"
#include "game/frame/fuds/FudsManager.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/nicknames/NicknamesManager.h"
#include "game/frame/persistence/PersistenceManager.h"
#include "game/frame/skins/SkinObjectsManager.h"
#include "game/frame/tuning/VornakConfigManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace vornak::app::testing {
namespace {

TEST(GameScenesTest, AFreshStartReachesTheSinglePlayerSceneThroughTheStepsAndTheLoader) {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    engine::testing::HeadlessEngine h(options);
    // Hooks and scenes are registered before Launch so that they are in place when the start
    // sequence runs.
    RegisterLoadHooks(h.engine());
    RegisterScenes(h.engine());
    h.Launch();
    // The loop ends as soon as GameSP is active. The limit of 300 frames turns a start that gets
    // stuck into a failed expectation below instead of an endless test.
    for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "GameSP"; ++frame) h.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GameSP");
    // GameSP is the active scene, so this shows that a second scene is loaded beside it.
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Mobile-UI").isLoaded());
    // The tuning step ran and registered its assets.
    ASSERT_NE(Vornak::Global::VornakConfigManager::PlayerConfig(), nullptr);
    // The literal values here and below pin the content of the assets, so changing those assets
    // means updating the numbers too.
    EXPECT_EQ(Vornak::Global::VornakConfigManager::PlayerConfig()->gm_playerCtrl_abilitiesSlotsAmount_i(), 4);
    EXPECT_EQ(Vornak::Global::VornakConfigManager::CommonJSONConfig()->WorldCommonConfig().worldSize.x, 128.0f);
    // The framework's features ran: the local configuration is the game's own.
    engine::Ref<Vornak::Config::SharedAppConfig> config;
    // An ASSERT, because the lines after it dereference config.
    ASSERT_TRUE(Vornak::Config::SharedAppConfig::TryGetLocalConfig(config));
    EXPECT_EQ(config->QxInternalConfig.FlightsRequestInterval, 1800);
    // The daily login reads its time of day from it.
    EXPECT_EQ(Vornak::SharedDailyLoginTime::FromLocalConfig(), config->GameplayConfig.DailyLoginTime);
    // The streamed message is evaluated only when the expectation fails, that is when the list has
    // a first element to show.
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty()) << h.LoggedMessages(engine::LogType::Error)[0];
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Exception).empty());
    std::ifstream log(std::filesystem::path(h.engine().application().persistentDataPath()) / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // log begins with the session header. The same text further down would give npos, not 0.
    EXPECT_EQ(text.str().rfind(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> NEW SESSION STARTED\n\n\n", 0), 0u);

    // The record's services: a new record in both files, its hash stored, doggy equipped, the bots' names read.
    const std::filesystem::path folder = Vornak::PersistenceManager::PersistentDataPath();
    ASSERT_TRUE(std::filesystem::exists(folder / "VORNAK_SAVE_FILE"));
    std::ifstream saved(folder / "VORNAK_SAVE_FILE");
    std::stringstream savedText;
    savedText << saved.rdbuf();
    std::ifstream backup(folder / "VORNAK_SAVE_FILE.bak");
    std::stringstream backupText;
    backupText << backup.rdbuf();
    // The backup must hold the same text as the record itself, not an earlier state.
    EXPECT_EQ(backupText.str(), savedText.str());
    // The expected hash is computed from the text just read from disk, so the stored hash has to
    // belong to the file as written.
    EXPECT_EQ(Vornak::Global::SavesController::SaveFileHash(),
              Quellix::Ambit::StringUtility::GenerateMd5Hash(savedText.str()));
    EXPECT_EQ(Vornak::SkinObjectsManager::SkinCount(), 11);
    EXPECT_EQ(Vornak::SkinObjectsManager::CurrentSkin()->SkinName(), "Doggy");
    EXPECT_EQ(Vornak::FudsManager::CurrentFuds(), 0);
    const std::optional<std::string> nickname = Vornak::NicknamesManager::FetchNickname();
    // Stops the test before the optional is dereferenced without a value.
    ASSERT_TRUE(nickname.has_value());
    EXPECT_FALSE(nickname->empty());
    // The local configuration is set through a static call and does not belong to the engine
    // object, so it is cleared by hand to keep it from reaching later tests in the same process.
    Quellix::LocalConfig::SetConfig(nullptr);
}

}  // namespace
}  // namespace vornak::app::testing
