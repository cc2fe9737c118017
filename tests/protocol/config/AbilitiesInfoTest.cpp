/*
 * Checks the static queries of AbilitiesInfo against a small JSON text. Each test calls
 * LoadFixture first, which parses the text into a ConfigsManager and passes that to Initialize;
 * the queries take no config, so they answer from state that Initialize set and that the tests
 * share. Covered are when an ability or upgrade opens, what an absent upgrade map does, and how
 * abilities are picked by type.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/ConfigsManager.h"

namespace {

using namespace Vornak::Common::Config;
using Vornak::Common::Input::AbilityID;
using Vornak::Common::Input::AbilityUpgradeID;
using Type = AbilitiesInfo::AbilityType;

// Ability a (lunge) opens at level 1, its upgrade u (lungeLong) at level 3.
void LoadFixture() {
    // The manager is local and gone when this function returns, so the queries cannot depend on it
    // staying alive.
    ConfigsManager configs;
    configs.AddConfigContent<AbilitiesInfo::CommonAbilitiesData>(R"({"data": {
        "frenzy": {"type": "ultimate", "upgrades": {"none": {"lockData": {"requiredLevel": 4}}}},
        "lunge": {"type": "active", "upgrades": {
            "none": {"lockData": {"requiredLevel": 1}},
            "lungeLong": {"lockData": {"requiredLevel": 3}}}},
        "biteShield": {"type": "ultimatePassive", "upgrades": {}},
        "poison": {"type": "passive"},
        "roar": {"type": "ultimate", "upgrades": {"none": {"lockData": {"requiredLevel": 4}}}}
    }})");
    AbilitiesInfo::Initialize(configs);
}

TEST(AbilitiesInfoTest, TheAbilityItselfOpensAtItsLevelWhileNotChosen) {
    LoadFixture();
    EXPECT_TRUE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::none, 1, false));
    // The level must equal the required one: lunge asks for 1, so level 2 gives false, just as an
    // ability already chosen does on the next line.
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::none, 2, false));
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::none, 1, true));
}

TEST(AbilitiesInfoTest, RealUpgradesOpenAtTheirLevelOnceChosen) {
    LoadFixture();
    EXPECT_TRUE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::lungeLong, 3, true));
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::lungeLong, 3, false));
    // A lower required level does not count.
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::lungeLong, 4, true));
    // An upgrade missing from lunge's map is simply not open, and the same holds for an ability
    // missing from the text, as spit shows.
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::lunge, AbilityUpgradeID::lungeDamage, 3, true));
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::spit, AbilityUpgradeID::none, 1, false));
}

TEST(AbilitiesInfoTest, AnAbilityWithoutUpgradesInTheTextIsAnError) {
    LoadFixture();
    // The entry for poison has no "upgrades" key at all, which throws instead of answering false.
    EXPECT_THROW(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::poison, AbilityUpgradeID::none, 5, false),
                 base::NullReferenceException);
    // An empty map is not absent.
    EXPECT_FALSE(AbilitiesInfo::IsAbilityUpgradeOpen(AbilityID::biteShield, AbilityUpgradeID::none, 5, false));
}

TEST(AbilitiesInfoTest, AbilitiesOfTypeComeInTextOrder) {
    LoadFixture();
    const Type ultimates[] = {Type::ultimate, Type::ultimatePassive};
    // The result follows the text and not the order of the filter: biteShield stands between the
    // two ultimates though its type is named second.
    EXPECT_EQ(AbilitiesInfo::GetAbilitiesOfType(ultimates),
              (std::vector<AbilityID>{AbilityID::frenzy, AbilityID::biteShield, AbilityID::roar}));
    EXPECT_TRUE(AbilitiesInfo::GetAbilitiesOfType({}).empty());
    EXPECT_TRUE(AbilitiesInfo::IsAbilityOfType(AbilityID::poison, Type::passive));
    EXPECT_FALSE(AbilitiesInfo::IsAbilityOfType(AbilityID::poison, Type::active));
    EXPECT_FALSE(AbilitiesInfo::IsAbilityOfType(AbilityID::spit, Type::active));  // not in the text
}

}  // namespace
