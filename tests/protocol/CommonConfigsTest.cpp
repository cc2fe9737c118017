// The configuration texts shipped in "assets/Common Configs" load into the
// registry and give a playable default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/CommonCrittersData.h"
#include "protocol/config/CommonLandscapeData.h"
#include "protocol/config/CommonPlayerData.h"
#include "protocol/config/CommonProjectilesData.h"
#include "protocol/config/CommonWorldData.h"
#include "protocol/config/ConfigsManager.h"
#include "protocol/config/LevelsInfo.h"
#include "protocol/config/QuestData.h"
#include "protocol/config/SkinsInfo.h"
#include "tests/support/SourceTree.h"

namespace {

using namespace Vornak::Common::Config;
using Vornak::Common::Input::AbilityID;
using Vornak::Common::Input::AbilityUpgradeID;
using Type = AbilitiesInfo::AbilityType;

const std::filesystem::path kFolder = engine::testing::SourceDir() / "assets" / "Common Configs";

// Reads a whole file unchanged. A missing one is reported by name and yields an empty text; the
// check is an EXPECT because ASSERT can't be used in a function that returns a value.
std::string Text(const char* name) {
    std::ifstream in(kFolder / (std::string(name) + ".json"), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommonConfigsTest : public testing::Test {
protected:
    // As the game frame's loader does it: the eight texts in order, then the tables.
    void SetUp() override {
        // The type argument ties each text to the config it fills, so a name and its type must
        // stay paired.
        configs.AddConfigContent<AbilitiesInfo::CommonAbilitiesData>(Text("abilities"));
        configs.AddConfigContent<SkinsInfo::CommonSkinsData>(Text("skins"));
        configs.AddConfigContent<CommonLandscapeData>(Text("landscape"));
        configs.AddConfigContent<CommonPlayerData>(Text("player"));
        configs.AddConfigContent<CommonProjectilesData>(Text("projectiles"));
        configs.AddConfigContent<CommonCrittersData>(Text("critters"));
        configs.AddConfigContent<CommonWorldData>(Text("world"));
        configs.AddConfigContent<Vornak::Quests::Config::QuestData>(Text("quests"));
        // The tables are built from the configs, so these calls must come after all the texts. The
        // tests then read them through static functions, and building them again for each test
        // ties them to that test's own configs.
        AbilitiesInfo::Initialize(configs);
        SkinsInfo::Initialize(configs);
        LevelsInfo::Initialize(configs);
    }
    ConfigsManager configs;
};

TEST_F(CommonConfigsTest, TheWorldIs128By128) {
    const auto world = configs.GetConfig<CommonWorldData>().worldSize;
    EXPECT_EQ(world.x, 128.0f);
    EXPECT_EQ(world.y, 128.0f);
}

TEST_F(CommonConfigsTest, FiveLevelsWithRisingMassBordersAndALevelUpCountdown) {
    const CommonPlayerData player = configs.GetConfig<CommonPlayerData>();
    // The count is checked on the table that LevelsInfo built, while the loop below walks the
    // config's own list.
    ASSERT_EQ(LevelsInfo::LevelsMass().size(), 5u);
    // Starts at the second border to compare each with the one before it. The order is strict,
    // since two equal borders would leave a level that covers no mass.
    for (size_t i = 1; i < player.levelsMass.size(); ++i)
        EXPECT_LT(player.levelsMass[i - 1], player.levelsMass[i]) << i;
    EXPECT_GT(player.generalEggedTime, 0.0f);
    EXPECT_GT(player.massStep, 0);
    EXPECT_LT(player.minAliveMass, player.levelsMass[0]);  // a new creature is alive
    EXPECT_LT(player.minScalingMass, player.maxScalingMass);
    EXPECT_GT(player.maxScale.x, 0.0f);
    // Here equal bounds are allowed, unlike the masses above, which must differ.
    EXPECT_LE(player.minSpeedCursorRadiusFrom, player.maxSpeedCursorRadiusFrom);
    EXPECT_LE(player.minSpeedCursorRadiusTo, player.maxSpeedCursorRadiusTo);
    EXPECT_GE(player.ultimateAbilitySlotIndex, 0);
}

TEST_F(CommonConfigsTest, EveryLevelFromTwoToFiveOffersAnAbility) {
    // Level 1 is left out below: a creature starts there, and the offers come with the levels it
    // gains.
    const auto& data = AbilitiesInfo::AbilitiesData().data;
    for (int32_t level = 2; level <= 5; ++level) {
        int offered = 0;
        // Passing none asks about the ability itself and not one of its upgrades. The sum runs
        // over the whole config, so one open ability is enough for a level.
        for (const auto& [id, ability] : data)
            offered += AbilitiesInfo::IsAbilityUpgradeOpen(id, AbilityUpgradeID::none, level, false) ? 1 : 0;
        EXPECT_GT(offered, 0) << "level " << level;
    }
}

TEST_F(CommonConfigsTest, EveryAbilityTheGameCanGrantIsConfigured) {
    const auto& data = AbilitiesInfo::AbilitiesData().data;
    // The factory's table: the upgradable abilities (and their critter forms)
    // with all three upgrades, the others with none.
    const std::pair<AbilityID, std::vector<AbilityUpgradeID>> upgradable[] = {
        {AbilityID::lunge,
         {AbilityUpgradeID::lungeFrequent, AbilityUpgradeID::lungeLong, AbilityUpgradeID::lungeDamage}},
        {AbilityID::sprint,
         {AbilityUpgradeID::sprintFast, AbilityUpgradeID::sprintFireFootprint,
          AbilityUpgradeID::sprintPoisonFootprint}},
        {AbilityID::stalk, {AbilityUpgradeID::stalkGhost, AbilityUpgradeID::stalkFast, AbilityUpgradeID::stalkDouble}},
        {AbilityID::fly, {AbilityUpgradeID::flyDive, AbilityUpgradeID::flyBomb, AbilityUpgradeID::flyFrequent}},
        {AbilityID::burrow,
         {AbilityUpgradeID::burrowFast, AbilityUpgradeID::burrowDamage, AbilityUpgradeID::burrowStun}},
        {AbilityID::spit, {AbilityUpgradeID::spitDamage, AbilityUpgradeID::spitPoison, AbilityUpgradeID::spitDouble}},
        {AbilityID::leap, {AbilityUpgradeID::leapStomp, AbilityUpgradeID::leapDamage, AbilityUpgradeID::leapFrequent}},
        {AbilityID::agility,
         {AbilityUpgradeID::agilityDouble, AbilityUpgradeID::agilityFast, AbilityUpgradeID::agilityAcceleration}},
        {AbilityID::reversedAgility, {}},
        {AbilityID::crittersLunge,
         {AbilityUpgradeID::lungeFrequent, AbilityUpgradeID::lungeLong, AbilityUpgradeID::lungeDamage}},
        {AbilityID::crittersSprint,
         {AbilityUpgradeID::sprintFast, AbilityUpgradeID::sprintFireFootprint,
          AbilityUpgradeID::sprintPoisonFootprint}},
        {AbilityID::crittersStalk,
         {AbilityUpgradeID::stalkGhost, AbilityUpgradeID::stalkFast, AbilityUpgradeID::stalkDouble}},
        {AbilityID::crittersFly, {AbilityUpgradeID::flyDive, AbilityUpgradeID::flyBomb, AbilityUpgradeID::flyFrequent}},
        {AbilityID::crittersBurrow,
         {AbilityUpgradeID::burrowFast, AbilityUpgradeID::burrowDamage, AbilityUpgradeID::burrowStun}},
        {AbilityID::crittersSpit,
         {AbilityUpgradeID::spitDamage, AbilityUpgradeID::spitPoison, AbilityUpgradeID::spitDouble}},
        {AbilityID::crittersLeap,
         {AbilityUpgradeID::leapStomp, AbilityUpgradeID::leapDamage, AbilityUpgradeID::leapFrequent}},
        {AbilityID::roar, {}},
        {AbilityID::charge, {}},
        {AbilityID::stomp, {}},
        {AbilityID::poison, {}},
        {AbilityID::saberToothed, {}},
        {AbilityID::suddenStrike, {}},
        {AbilityID::herbivore, {}},
        {AbilityID::frenzy, {}},
        {AbilityID::pacify, {}},
        {AbilityID::biteShield, {}},
    };
    // The table is a lower limit: each ability and upgrade named in it must be configured, while
    // further rows in the config go unreported here. An ability with an empty list has just its
    // base row checked.
    for (const auto& [id, upgrades] : upgradable) {
        // The trace prints the id as a number, the only sign of which ability failed in the checks
        // without a message of their own.
        SCOPED_TRACE(static_cast<int>(id));
        const AbilitiesInfo::AbilityData* ability = data.Find(id);
        // These ASSERTs guard the pointers and the optional that are dereferenced right after
        // them.
        ASSERT_NE(ability, nullptr);
        ASSERT_TRUE(ability->upgrades.has_value());
        // The row under none describes the ability before any upgrade; its level is what the
        // upgrades are measured against.
        const auto* none = ability->upgrades->Find(AbilityUpgradeID::none);
        ASSERT_NE(none, nullptr);
        EXPECT_GE(none->charges, 1);
        for (const AbilityUpgradeID upgrade : upgrades) {
            const auto* row = ability->upgrades->Find(upgrade);
            ASSERT_NE(row, nullptr) << static_cast<int>(upgrade);
            // An upgrade opens after the ability itself, within the five levels.
            EXPECT_GT(row->lockData.requiredLevel, none->lockData.requiredLevel);
            // With the strict check above, this also limits the ability itself: one with upgrades
            // must open by level 4. Opening at 2, it may have its upgrades at 3, 4 or 5.
            EXPECT_LE(row->lockData.requiredLevel, 5);
            EXPECT_GE(row->charges, 1);
        }
    }
    // The empty id marks the lack of an ability, so a config row for it would be a mistake.
    EXPECT_EQ(data.Find(AbilityID::empty), nullptr);
    // Packed ability times travel as seconds up to 500.
    for (const auto& [id, ability] : data) {
        // Covers each row of each configured ability, also those outside the table above. The
        // limit is in milliseconds, 500 * 1000, and exactly 500 s still passes.
        for (const auto& [upgrade, row] : *ability.upgrades) {
            EXPECT_LE(row.activeTimeMs, 500000);
            EXPECT_LE(row.cooldownTimeMs, 500000);
        }
    }
    // One ultimate for the ultimate slot, and the gene tracks of the abilities offered at
    // level-ups.
    const Type ultimate[] = {Type::ultimate};
    // The lookup takes a list of types, hence the array with a single entry.
    EXPECT_FALSE(AbilitiesInfo::GetAbilitiesOfType(ultimate).empty());
    for (const auto& [id, ability] : data) {
        // Abilities open from level 1 are not gained at a level-up and need no gene track, so they
        // are passed over.
        if (ability.upgrades->At(AbilityUpgradeID::none).lockData.requiredLevel < 2) continue;
        const auto* track = AbilitiesInfo::AbilitiesData().generalUpgradesData.Find(id);
        ASSERT_NE(track, nullptr) << static_cast<int>(id);
        EXPECT_FALSE(track->genesToUpgrade.empty());
        // The search leaves out the closing brace so that a placeholder with a format, such as
        // {0:0.0}, counts as well as a plain {0}. A pattern without either would show its text but
        // not the number.
        for (const auto& [name, parameter] : track->paramsDescriptions)
            EXPECT_NE(parameter.pattern.find("{0"), std::string::npos) << name;
    }
    EXPECT_GT(AbilitiesInfo::AbilitiesData().assemblyGeneCost, 0);
}

TEST_F(CommonConfigsTest, AllElevenSkinsWithTheirColours) {
    const auto& skins = SkinsInfo::SkinsData();
    // Together with the loop, which finds each id from 1 to 11, this count proves that no other id
    // is configured.
    EXPECT_EQ(skins.Count(), 11u);
    int free = 0;
    for (int id = 1; id <= 11; ++id) {
        const auto* skin = skins.Find(static_cast<SkinID>(id));
        ASSERT_NE(skin, nullptr) << id;
        EXPECT_FALSE(skin->backColors.empty()) << id;
        // Only the upper end of the colour ids is checked.
        for (const SkinColorID color : skin->backColors) EXPECT_LE(static_cast<int>(color), 8) << id;
        EXPECT_GE(skin->fudsToUnlock, 0);
        // Counts a skin only when it costs nothing and the player may select it, so a free skin
        // kept from selection doesn't satisfy the check after the loop.
        free += skin->fudsToUnlock == 0 && skin->canBeSelectedByPlayer ? 1 : 0;
    }
    EXPECT_GE(free, 1);
    EXPECT_EQ(skins.At(SkinID::doggy).fudsToUnlock, 0);  // the readers' default skin
}

TEST_F(CommonConfigsTest, ScalesGrowFromMinToMax) {
    const auto landscape = configs.GetConfig<CommonLandscapeData>();
    const auto projectiles = configs.GetConfig<CommonProjectilesData>();
    const std::pair<Vornak::Common::Serialization::SerializableVector2,
                    Vornak::Common::Serialization::SerializableVector2>
        pairs[] = {{landscape.stone1MinScale, landscape.stone1MaxScale},
                   {landscape.stone2MinScale, landscape.stone2MaxScale},
                   {landscape.stone3MinScale, landscape.stone3MaxScale},
                   {landscape.bushMinScale, landscape.bushMaxScale},
                   {landscape.treeMinScale, landscape.treeMaxScale},
                   {landscape.flowerMinScale, landscape.flowerMaxScale},
                   {projectiles.spitProjectileMinScale, projectiles.spitProjectileMaxScale},
                   {projectiles.spitPuddleMinScale, projectiles.spitPuddleMaxScale},
                   {projectiles.footprintMinScale, projectiles.footprintMaxScale},
                   {projectiles.bombProjectileMinScale, projectiles.bombProjectileMaxScale}};
    // Equal ends are allowed and mean a fixed size. Positivity is checked for the smaller x, which
    // covers the larger x too.
    for (const auto& [min, max] : pairs) {
        EXPECT_GT(min.x, 0.0f);
        EXPECT_LE(min.x, max.x);
        EXPECT_LE(min.y, max.y);
    }
    const auto critters = configs.GetConfig<CommonCrittersData>();
    // A collider with a radius of zero could not be hit, so each must be above it.
    for (const float radius :
         {critters.lizardFirstColliderRadius, critters.lizardSecondColliderRadius, critters.birdColliderRadius,
          critters.catColliderRadius, critters.kangarooColliderRadius})
        EXPECT_GT(radius, 0.0f);
}

}  // namespace
