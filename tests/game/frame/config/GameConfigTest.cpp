/*
 * These tests build the game's configuration component from JSON, initialise it over a folder of
 * resource texts and check its lookups, its share flags and its failures. The share tests go on to
 * the share manager, where opening the page is only the first half: the success is counted at the
 * next change of pause. Initialize has to run before the lookups, and the engine has to be
 * launched before either.
 */
#include "game/frame/config/GameConfig.h"

#include "base/Exceptions.h"
#include "engine/application/ApplicationState.h"
#include "engine/json/JsonUtility.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/share/ShareManager.h"
#include "protocol/config/AbilitiesInfo.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Vornak::Config::testing {
namespace {

using Common::Input::AbilityID;
using Common::Input::AbilityUpgradeID;

// A fresh resource folder holding the game's eight configuration texts.
class GameConfigTest : public ::testing::Test {
protected:
    // Copies the real texts out of the source tree into this engine's own asset folder, byte for
    // byte. A test can then spoil or delete one without touching the originals.
    void SetUp() override {
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::testing::SourceDir() / "assets" / "Common Configs")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            h.WriteAsset("Common Configs/" + entry.path().filename().string(), text.str());
        }
        h.Launch();
    }

    // A configuration object with these values (JSON of its fields).
    GameConfig& Config(const std::string& values) {
        // The component belongs to its game object in the engine, so the returned reference must
        // not be used after `h` is gone. Fields that the JSON does not name keep their defaults,
        // which is why "{}" is enough for many tests.
        GameConfig& config = engine::GameObject::Create("config").AddComponent<GameConfig>();
        engine::json::JsonUtility::FromJsonOverwrite(values, config);
        return config;
    }

    engine::testing::HeadlessEngine h;
};

// One element of the abilities array; the ids are written as the numbers of their enums.
std::string Ability(AbilityID id, AbilityUpgradeID upgrade) {
    return R"({"id":{"id":)" + std::to_string(static_cast<int>(id)) + R"(,"upgradeId":)" +
           std::to_string(static_cast<int>(upgrade)) + "}}";
}

TEST_F(GameConfigTest, UpgradesAreNumberedPerAbilityInArrayOrder) {
    GameConfig& config = Config(R"({"_abilitiesData":[)" + Ability(AbilityID::lunge, AbilityUpgradeID::none) + "," +
                                Ability(AbilityID::lunge, AbilityUpgradeID::lungeLong) + "," +
                                Ability(AbilityID::sprint, AbilityUpgradeID::none) + "," +
                                Ability(AbilityID::lunge, AbilityUpgradeID::lungeDamage) + "]}");
    // The numbering is done here. The base entry, with upgrade none, gets -1, and upgrades count
    // from 0 within their own ability: lungeDamage stands at position 3 of the array but is the
    // second upgrade of lunge, so it gets 1. The sprint entry in between does not disturb the
    // count.
    config.Initialize(false, false);
    std::vector<int> indexes;
    for (const GUI::AbilityGUIData& entry : config.AbilitiesData()) indexes.push_back(entry.upgradeIndex);
    EXPECT_EQ(indexes, (std::vector<int>{-1, 0, -1, 1}));
    EXPECT_EQ(config.GetAbilityGUIData({AbilityID::lunge, AbilityUpgradeID::lungeDamage}).upgradeIndex, 1);
    EXPECT_THROW(config.GetAbilityGUIData({AbilityID::fly, AbilityUpgradeID::none}), base::KeyNotFoundException);
    // The registry holds the eight texts.
    EXPECT_EQ(config.WorldConfig().worldSize.x, 128.0f);
}

TEST_F(GameConfigTest, ADuplicateTupleOrColourStopsTheInitialisation) {
    // The key is the pair of ability and upgrade. The same ability may come again with another
    // upgrade, as above, but not the same pair; the body colours are keyed by their id alone.
    const std::string twice = Ability(AbilityID::fly, AbilityUpgradeID::none);
    EXPECT_THROW(Config(R"({"_abilitiesData":[)" + twice + "," + twice + "]}").Initialize(false, false),
                 base::ArgumentException);
    EXPECT_THROW(Config(R"({"_bodyColorData":[{"skinColorID":3},{"skinColorID":3}]})").Initialize(false, false),
                 base::ArgumentException);
}

TEST_F(GameConfigTest, SharesStartFromTheStoredFlagOrTheConfiguredOne) {
    GameConfig& config = Config(R"({"_isFacebookInitiallyShared":true})");
    // Either source is enough to count as shared: here the stored flags are both false and the
    // configured one decides, while below the configuration says nothing and the second argument,
    // Twitter's stored flag, does.
    config.Initialize(false, false);
    EXPECT_TRUE(config.IsFacebookShared());
    EXPECT_FALSE(config.IsTwitterShared());
    EXPECT_TRUE(config.IsSocialShared(ShareType::facebook));
    // The type none has no flag and counts as not shared.
    EXPECT_FALSE(config.IsSocialShared(ShareType::none));
    GameConfig& stored = Config("{}");
    stored.Initialize(false, true);
    EXPECT_TRUE(stored.IsSocialShared(ShareType::twitter));
}

TEST_F(GameConfigTest, AMalformedTextNamesItsResource) {
    // The text is replaced after the engine's launch and the error still appears, so the texts are
    // read when a configuration is set up and not before.
    h.WriteAsset("Common Configs/landscape.json", "{\"broken\": ");
    try {
        Config("{}").Initialize(false, false);
        FAIL() << "no error";
    } catch (const base::JsonException& e) {
        EXPECT_NE(std::string(e.what()).find("Common Configs/landscape"), std::string::npos) << e.what();
    }
}

TEST_F(GameConfigTest, AMissingTextNamesItsResource) {
    // The folder was filled in SetUp, so just this one text is lacking. The error must name the
    // resource's path, otherwise one could not tell which of the eight is gone.
    std::filesystem::remove(h.assets() / "Common Configs" / "world.json");
    try {
        Config("{}").Initialize(false, false);
        FAIL() << "no error";
    } catch (const base::FileNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("Common Configs/world"), std::string::npos) << e.what();
    }
}

TEST_F(GameConfigTest, TheAuthoredConfigurationNamesEveryAbilityUpgradeAndBodyColour) {
    // Read from the source tree and not from the engine's folder: this is a check of the authored
    // data, and it fails when an ability gets an upgrade that the configuration does not list.
    std::ifstream in(engine::testing::SourceDir() / "assets" / "Config" / "GameConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    GameConfig& config = Config(text.str());
    config.Initialize(false, false);
    const auto& abilities = Common::Config::AbilitiesInfo::AbilitiesData().data;
    std::size_t tuples = 0;
    for (const auto& [id, data] : abilities) {
        ASSERT_TRUE(data.upgrades.has_value());
        for (const auto& [upgrade, unused] : *data.upgrades) {
            ++tuples;
            EXPECT_NO_THROW(config.GetAbilityGUIData(GUI::AbilityTuple(id, upgrade)))
                << GUI::AbilityTuple(id, upgrade).ToString();
        }
    }
    // Each tuple was found above and duplicates stop the initialisation, so equal counts mean that
    // the configuration has no extra entries either.
    EXPECT_EQ(config.AbilitiesData().size(), tuples);
    for (int colour = 0; colour <= 8; ++colour) {
        EXPECT_NO_THROW(config.GetBodyColorData(static_cast<Common::Config::SkinColorID>(colour))) << colour;
    }
}

// ---- the share ----

class ShareTest : public GameConfigTest {
protected:
    // The base has to run first, since it launches the engine whose application takes the opener.
    // The opener only notes the address, so no browser is started.
    void SetUp() override {
        GameConfigTest::SetUp();
        h.engine().application().SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    std::vector<std::string> opened;
};

TEST_F(ShareTest, TwitterOpensTheTweetPageAndCountsOnceAtThePauseChange) {
    ShareManager share(false, false);
    int successes = 0;
    // Neither of these types opens a page, and their callbacks are not held back for later either:
    // the count after the pause is 1, from Twitter alone.
    share.Share(ShareType::facebook, [&] { ++successes; });
    share.Share(ShareType::none, [&] { ++successes; });
    EXPECT_TRUE(opened.empty());
    share.Share(ShareType::twitter, [&] { ++successes; });
    ASSERT_EQ(opened.size(), 1u);
    // Only the fixed beginning is compared, as the text that follows may change. The next checks
    // show that it is encoded for a query: spaces as plus signs, the colon, slashes and hash sign
    // as percent codes.
    EXPECT_EQ(opened[0].rfind("https://twitter.com/intent/tweet?status=", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("+https%3A%2F%2Fvornak.io+%23vornakio"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
    // Frames going by do not count as a share; only the change of pause does, which stands for the
    // player leaving for the opened page.
    h.Step();
    EXPECT_FALSE(share.IsShared(ShareType::twitter));
    h.engine().NotifyPause(true);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(share.IsShared(ShareType::twitter));
    EXPECT_FALSE(share.IsShared(ShareType::none));
    h.Step();
    h.engine().NotifyPause(false);
    // The callback is used up by the first change of pause, so the return does not count a second
    // time.
    EXPECT_EQ(successes, 1);
}

TEST_F(ShareTest, ASkinShareIsAnnouncedOnTheBusWithTheSkin) {
    // The bus has to exist before the share succeeds, because the announcement travels through it.
    engine::GameObject::Create("bus").AddComponent<Events::Aggregators::EventAggregator>();
    GameConfig& config = Config("{}");
    config.Initialize(false, false);
    std::vector<Common::Config::SkinID> announced;
    // The handler captures nothing, and a lambda may use a static without capturing it, so the
    // static pointer is its way to this test's local list.
    static std::vector<Common::Config::SkinID>* sink = nullptr;
    sink = &announced;
    using Events::Aggregators::EventAggregator;
    EventAggregator::OnShareSuccess.Subscribe(
        [](engine::Component*, const EventAggregator::CustomEventArgs<Common::Config::SkinID>* e) {
            sink->push_back(e->value);
        });
    config.SocialShare(ShareType::twitter, Common::Config::SkinID::panda);
    h.Step();
    h.engine().NotifyPause(true);
    EXPECT_TRUE(announced.empty());  // deferred to the end of the frame
    h.Step();
    EXPECT_EQ(announced, (std::vector<Common::Config::SkinID>{Common::Config::SkinID::panda}));
    EXPECT_TRUE(config.IsTwitterShared());
}

}  // namespace
}  // namespace Vornak::Config::testing
