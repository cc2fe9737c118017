/*
 * Runs a headless engine over small assets written by the tests, or over the authored ones, and
 * checks what the tuning objects read back. Assets are loaded by path without their extension. The
 * JSON tests share a fixture whose config asset holds resource paths, not data: loading it parses
 * nothing, and InitializeJsonData must run before its records hold file values. The last test goes
 * through the static manager, which hands out assets from whichever component was registered with
 * it.
 */
#include "game/frame/tuning/VornakConfigManager.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <string>

namespace Vornak::Global::testing {
namespace {

TEST(TuningAssetsTest, AnAssetTheFileLeavesUnsetReadsZeroFalseEmptyOrTheZeroVector) {
    engine::testing::HeadlessEngine h;
    // One field is set so that the 6.5 check proves the file was read, and the zeros below are
    // then defaults rather than a failed load.
    h.WriteAsset("Tuning/Player.asset", R"({"_playerCtrl_maxSpeed_f": 6.5})");
    h.WriteAsset("Tuning/Server.asset", "{}");
    h.Launch();
    const auto player = engine::Resources::Load<VornakPlayerConfigObject>("Tuning/Player");
    const auto server = engine::Resources::Load<VornakServerConfig>("Tuning/Server");
    ASSERT_TRUE(player && server);
    EXPECT_EQ(player->gm_playerCtrl_maxSpeed_f(), 6.5f);
    EXPECT_EQ(player->gm_playerCtrl_abilitiesSlotsAmount_i(), 0);
    EXPECT_FALSE(player->gm_playerCtrl_isBiteShieldEnabled_b());
    EXPECT_EQ(player->gm_playerCtrl_biteOffPercentage_d(), 0.0);
    EXPECT_EQ(player->gm_playerCtrl_projectileLaunchPoint_v(), engine::Vector2());
    EXPECT_EQ(server->sv_defaultNickname_s(), "");
    EXPECT_EQ(server->sv_physicsWorldGravity_x(), engine::Vector2());
}

// The authored assets as the game reads them.
TEST(TuningAssetsTest, TheAuthoredAssetsAreReadThroughTheirTables) {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    engine::testing::HeadlessEngine h(options);
    h.Launch();
    const auto player = engine::Resources::Load<VornakPlayerConfigObject>("Tuning/VornakPlayerConfigObject");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gm_playerCtrl_abilitiesSlotsAmount_i(), 4);
    // Only the order of the two speeds is held, so they can be retuned freely; the slot count of 4
    // and the update rate of 50 are pinned exactly.
    EXPECT_GT(player->gm_playerCtrl_maxSpeed_f(), player->gm_playerCtrl_minSpeed_f());
    const auto server = engine::Resources::Load<VornakServerConfig>("Tuning/VornakServerConfig");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->sv_serverUpdateRateMs_i(), 50);
}

class JsonTuningTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.WriteAsset("Common/world.json", R"({"worldSize": {"x": 64, "y": 32}})");
        h.WriteAsset("Common/empty.json", "{}");
        std::string common = "{";
        for (const char* field : {"_abilitiesCommonConfig", "_crittersCommonConfig", "_landscapeCommonConfig",
                                  "_playerCommonConfig", "_projectilesCommonConfig", "_skinsCommonConfig"}) {
            // Each entry ends in a comma, so the text is valid JSON only because the world entry
            // is appended after the loop.
            common += std::string("\"") + field + "\": \"Common/empty\", ";
        }
        common += R"("_worldCommonConfig": "Common/world"})";
        h.WriteAsset("Tuning/Common.asset", common);
        h.Launch();
        config = engine::Resources::Load<VornakCommonJSONConfig>("Tuning/Common");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use config
        // without checking it.
        ASSERT_TRUE(config);
    }
    // Declared before config, so the reference is released while the engine still exists.
    engine::testing::HeadlessEngine h;
    engine::Ref<VornakCommonJSONConfig> config;
};

TEST_F(JsonTuningTest, ParsingAgainReplacesEveryRecord) {
    EXPECT_EQ(config->WorldCommonConfig().worldSize.x, 0.0f);  // before parsing: the default record
    config->InitializeJsonData();
    EXPECT_EQ(config->WorldCommonConfig().worldSize.x, 64.0f);
    // auto makes a copy, so the edit reaches the config only through the setter. The value goes
    // 64, 5, then 64 again once the second parse overwrites it.
    auto changed = config->WorldCommonConfig();
    changed.worldSize.x = 5.0f;
    config->SetWorldCommonConfig(changed);
    EXPECT_EQ(config->WorldCommonConfig().worldSize.x, 5.0f);
    config->InitializeJsonData();
    EXPECT_EQ(config->WorldCommonConfig().worldSize.x, 64.0f);
}

TEST_F(JsonTuningTest, ABadTextFailsNamingItsResourceAndLeavesTheRecordsAfterIt) {
    config->InitializeJsonData();
    // A fresh asset whose player text is malformed: the world record after it stays unparsed.
    h.WriteAsset("Common/bad.json", "{\"playerScale\": ");
    h.WriteAsset("Tuning/Bad.asset",
                 R"({"_abilitiesCommonConfig": "Common/empty", "_crittersCommonConfig": "Common/empty",
        "_landscapeCommonConfig": "Common/empty", "_playerCommonConfig": "Common/bad",
        "_projectilesCommonConfig": "Common/empty", "_skinsCommonConfig": "Common/empty", "_worldCommonConfig": "Common/world"})");
    // The load succeeds although the player text is malformed, because that text is first parsed
    // by InitializeJsonData.
    const auto bad = engine::Resources::Load<VornakCommonJSONConfig>("Tuning/Bad");
    ASSERT_TRUE(bad);
    try {
        bad->InitializeJsonData();
        FAIL() << "no error";
    } catch (const base::JsonException& e) {
        EXPECT_NE(std::string(e.what()).find("Common/bad"), std::string::npos) << e.what();
    }
    // The world file itself is good and would give 64, so 0 shows that parsing stopped at the
    // player record.
    EXPECT_EQ(bad->WorldCommonConfig().worldSize.x, 0.0f);
    h.WriteAsset("Tuning/Unset.asset", "{}");
    // A field without a path ends in a missing-file error, not in a JSON error.
    EXPECT_THROW(engine::Resources::Load<VornakCommonJSONConfig>("Tuning/Unset")->InitializeJsonData(),
                 base::FileNotFoundException);
}

TEST_F(JsonTuningTest, TheManagerServesItsAssetsOnlyOnceRegisteredAndWhileItLives) {
    EXPECT_EQ(VornakConfigManager::CommonJSONConfig(), nullptr);
    engine::GameObject& object = engine::GameObject::Create("tuning");
    auto& manager = object.AddComponent<VornakConfigManagerComponent>();
    manager._commonJsonConfig = config;
    VornakConfigManager::SetManager(&manager);
    // The very same object is served, not a copy. The player config was never assigned, so it
    // reads null even with a manager registered.
    EXPECT_EQ(VornakConfigManager::CommonJSONConfig(), config.get());
    EXPECT_EQ(VornakConfigManager::PlayerConfig(), nullptr);
    engine::Object::Destroy(&object);
    // The destroy request is followed by a frame before the check, and nothing unregisters the
    // manager by hand.
    h.Step();
    EXPECT_EQ(VornakConfigManager::CommonJSONConfig(), nullptr);
}

}  // namespace
}  // namespace Vornak::Global::testing
