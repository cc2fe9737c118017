/*
 * Exercises the store that turns JSON texts into typed config records. AddConfigContent parses a
 * text into the record type it is given and keeps it under that type, and GetConfig hands back a
 * copy. Every test makes its own manager, so no test sees another's records. The cases go from
 * adding and reading through the failures to how the parser treats unknown keys, missing keys and
 * enumerations.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/CommonPlayerData.h"
#include "protocol/config/CommonWorldData.h"
#include "protocol/config/ConfigsManager.h"
#include "protocol/config/QuestData.h"
#include "protocol/config/SkinsInfo.h"

namespace {

using namespace Vornak::Common::Config;
using Vornak::Common::Input::AbilityID;
using Vornak::Common::Input::AbilityUpgradeID;

TEST(ConfigsManagerTest, AddedRecordsComeBackAsCopies) {
    ConfigsManager configs;
    configs.AddConfigContent<CommonWorldData>(R"({"worldSize": {"x": 128, "y": 64.5}})");
    CommonWorldData world = configs.GetConfig<CommonWorldData>();
    // Both numbers are exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(world.worldSize.x, 128.0f);
    EXPECT_EQ(world.worldSize.y, 64.5f);
    world.worldSize.x = 1.0f;
    EXPECT_EQ(configs.GetConfig<CommonWorldData>().worldSize.x, 128.0f);
}

TEST(ConfigsManagerTest, ASecondAddFailsAndKeepsTheFirstRecord) {
    ConfigsManager configs;
    configs.AddConfigContent<CommonPlayerData>(R"({"massStep": 10})");
    // The record type is the key, so a second text of the same type is refused even though its
    // content differs, and massStep stays 10.
    EXPECT_THROW(configs.AddConfigContent<CommonPlayerData>(R"({"massStep": 20})"), base::DuplicateKeyException);
    EXPECT_EQ(configs.GetConfig<CommonPlayerData>().massStep, 10);
}

TEST(ConfigsManagerTest, ARecordNeverAddedIsAnError) {
    ConfigsManager configs;
    // A record of another type is stored first, so the lookup below fails for the type asked for
    // and not because the manager is empty.
    configs.AddConfigContent<CommonPlayerData>("{}");
    // Caught by hand, as the message has to be looked at too: it must name the record type that
    // was asked for.
    try {
        configs.GetConfig<CommonWorldData>();
        FAIL() << "no error";
    } catch (const base::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("CommonWorldData"), std::string::npos) << e.what();
    }
}

TEST(ConfigsManagerTest, TextsThatDoNotParseStoreNothing) {
    ConfigsManager configs;
    EXPECT_THROW(configs.AddConfigContent<CommonWorldData>(R"({"worldSize": )"), base::JsonException);
    // This text is valid JSON but has a string where an object is needed; it raises the same
    // exception as the cut-off text above.
    EXPECT_THROW(configs.AddConfigContent<CommonWorldData>(R"({"worldSize": "wide"})"), base::JsonException);
    EXPECT_THROW(configs.GetConfig<CommonWorldData>(), base::KeyNotFoundException);
    // The type is still free.
    configs.AddConfigContent<CommonWorldData>(R"({"worldSize": {"x": 1, "y": 2}})");
    EXPECT_EQ(configs.GetConfig<CommonWorldData>().worldSize.y, 2.0f);
}

TEST(ConfigsManagerTest, UnknownKeysAreIgnoredAndMissingOnesKeepTheirDefaults) {
    ConfigsManager configs;
    // "comment" is unknown at the top level and "z" inside a vector; both are skipped. maxScale
    // and generalEggedTime are left out and must come back as zeros.
    configs.AddConfigContent<CommonPlayerData>(R"({
        "comment": "tuned for the first season",
        "massStep": 25,
        "minScale": {"x": 0.5, "y": 0.5, "z": 9},
        "levelsMass": [0, 100, 300]
    })");
    const CommonPlayerData player = configs.GetConfig<CommonPlayerData>();
    EXPECT_EQ(player.massStep, 25);
    EXPECT_EQ(player.minScale, (Vornak::Common::Serialization::SerializableVector2{0.5f, 0.5f}));
    EXPECT_EQ(player.maxScale, (Vornak::Common::Serialization::SerializableVector2{0.0f, 0.0f}));
    EXPECT_EQ(player.generalEggedTime, 0.0f);
    EXPECT_EQ(player.levelsMass, (std::vector<int32_t>{0, 100, 300}));
}

TEST(ConfigsManagerTest, EnumerationsByNameOrNumber) {
    ConfigsManager configs;
    configs.AddConfigContent<AbilitiesInfo::CommonAbilitiesData>(R"({
        "data": {
            "spit": {"type": "passive", "upgrades": {"none": {"lockData": {"requiredLevel": 2}}}},
            "19": {"type": 2, "upgrades": {"leapStomp": {"charges": 3}, "0": {"charges": 1}}}
        },
        "assemblyGeneCost": 12
    })");
    const auto abilities = configs.GetConfig<AbilitiesInfo::CommonAbilitiesData>();
    EXPECT_EQ(abilities.assemblyGeneCost, 12);
    ASSERT_NE(abilities.data.Find(AbilityID::spit), nullptr);
    EXPECT_EQ(abilities.data.At(AbilityID::spit).type, AbilitiesInfo::AbilityType::passive);
    const AbilitiesInfo::AbilityData& leap = abilities.data.At(AbilityID::leap);
    EXPECT_EQ(leap.type, AbilitiesInfo::AbilityType::ultimate);
    // The upgrades are optional, so their presence is checked before they are dereferenced.
    ASSERT_TRUE(leap.upgrades.has_value());
    EXPECT_EQ(leap.upgrades->At(AbilityUpgradeID::leapStomp).charges, 3);
    EXPECT_EQ(leap.upgrades->At(AbilityUpgradeID::none).charges, 1);
}

TEST(ConfigsManagerTest, SkinsAndQuests) {
    ConfigsManager configs;
    configs.AddConfigContent<SkinsInfo::CommonSkinsData>(R"({"skinsData": {
        "doggy": {"backColors": ["brown", 0, "lilac"], "canBeSelectedByPlayer": true},
        "tigerWhite": {"hasFixedColor": true, "fudsToUnlock": 2000}
    }})");
    // A second record type goes into the same manager without disturbing the first.
    configs.AddConfigContent<Vornak::Quests::Config::QuestData>(R"({
        "reward": {"fuds": 5, "randomGenes": 2}, "hasCondition": true,
        "conditionText": "Bite three", "updateTimeHours": 1.5
    })");
    const auto skins = configs.GetConfig<SkinsInfo::CommonSkinsData>().skinsData;
    ASSERT_EQ(skins.Count(), 2u);
    EXPECT_EQ(skins.At(SkinID::doggy).backColors,
              (std::vector<SkinColorID>{SkinColorID::brown, SkinColorID::white, SkinColorID::lilac}));
    EXPECT_TRUE(skins.At(SkinID::doggy).canBeSelectedByPlayer);
    EXPECT_TRUE(skins.At(SkinID::tigerWhite).hasFixedColor);
    EXPECT_EQ(skins.At(SkinID::tigerWhite).fudsToUnlock, 2000);

    const auto quest = configs.GetConfig<Vornak::Quests::Config::QuestData>();
    EXPECT_EQ(quest.reward.randomGenes, 2);
    EXPECT_EQ(quest.conditionText, "Bite three");
    EXPECT_EQ(quest.updateTimeHours, 1.5);
}

}  // namespace
