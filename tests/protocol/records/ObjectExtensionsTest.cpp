/*
 * Pins the exact text that log and debug output gets for collections and protocol records.
 * ToStringDetailed is fed containers directly, while the records go through their own ToString and
 * are compared as whole strings. Spacing, field order, brackets and capital letters are therefore
 * part of what is checked, and adding or renaming a printed field means changing the expected text
 * here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/config/SerializableVector2.h"
#include "protocol/config/VocabularyNames.h"
#include "protocol/records/AbilitiesUpgradeData.h"
#include "protocol/records/CreatureInstantiateData.h"
#include "protocol/records/InstantiateData.h"
#include "protocol/records/LeaderboardPlayerData.h"
#include "protocol/records/MapObjectData.h"
#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/PlayerProgressData.h"
#include "protocol/records/PlayerStatus.h"
#include "protocol/records/SimpleProjectileTransformData.h"
#include "protocol/records/SkinsSelectData.h"

namespace {

using namespace Vornak::Common;
using Extensions::ObjectExtensions;

// An empty collection gives "{}" with no inner space, while a filled one pads its braces. Bools
// print as True and enums by name.
TEST(ObjectExtensionsTest, CollectionsElementByElement) {
    EXPECT_EQ(ObjectExtensions::ToStringDetailed(std::vector<int>{}), "{}");
    EXPECT_EQ(ObjectExtensions::ToStringDetailed(std::vector<int>{1, 2}), "{ 1, 2 }");
    EXPECT_EQ(ObjectExtensions::ToStringDetailed(std::vector<Input::AbilityID>{Input::AbilityID::leap}), "{ leap }");
    // The inner lists follow the same rules as outer ones, so the filled and the empty list differ
    // inside one dictionary.
    base::Dictionary<std::string, std::vector<bool>> nested;
    nested.Add("a", {true});
    nested.Add("b", {});
    EXPECT_EQ(ObjectExtensions::ToStringDetailed(nested), "{ a: { True }, b: {} }");
    EXPECT_EQ(ObjectExtensions::ToStringDetailed(std::optional<int>{}), "null");
    // An enum value without a name falls back to its number instead of failing, so a record
    // holding an unexpected value can still be printed.
    EXPECT_EQ(ObjectExtensions::ToStringDetailed(static_cast<Input::AbilityID>(7)), "7");
}

TEST(ObjectExtensionsTest, RecordTextForms) {
    Input::CreatureInstantiateData creature;
    creature.nickname = "Rex";
    creature.chosenAbilities = {Input::AbilityID::spit, Input::AbilityID::crittersFly};
    creature.skinBackColor = Config::SkinColorID::none;
    Status::LeaderboardPlayerData row{Status::LeaderboardPlayerData::ChangeFlags::mass, "Ann", 40, true, true};
    Input::MapObjectData marker({0.25f, 1.0f}, true, false);
    // The flags are set after construction because the constructor call takes just position,
    // isImmediately and isMine, in that order.
    marker.changes = Input::MapObjectData::ChangeFlags::isImmediately;
    Input::AbilitiesUpgradeData upgrades;
    upgrades.fuds = 3;
    // The braces fill level first and genes second, which the expected "level: 2, genes: 9"
    // confirms.
    upgrades.abilitiesUpgrades.Add(Input::AbilityID::fly, {2, 9});
    Input::SkinsSelectData skins;
    skins.skinsData.Add(Config::SkinID::cow, {Input::SkinSelectData::State::opened});

    // The change flags do not filter the text: the row is marked with mass alone, yet its nickname
    // and both bools are printed. Whole floats lose their fraction, so 0.0f gives "0". Two forms
    // differ from the rest and must be kept to the character: PlayerProgressData closes without a
    // space before its brace, and SerializableVector2 uses square brackets where engine vectors
    // use round ones.
    const std::pair<std::string, std::string> cases[] = {
        {Input::InstantiateData(7, Codes::ObjectTypeID::kangaroo, -5, true, {1.5f, 0.0f}, 0.0f).ToString(),
         "{ objectID: 7, objectTypeID: kangaroo, timestamp: -5, belongsToPlayer: True, "
         "startPosition: (1.5, 0), startRotation: 0 }"},
        {creature.ToString(),
         "{ nickname: Rex, chosenAbilities: { spit, crittersFly }, transform: { changes: 0, "
         "position: (0, 0), rotation: 0, speed: 0, mass: 0, opacity: 0, animState: 0, skin: 0, "
         "hasCrown: False, dangerType: normal }, skinBackColor: none }"},
        {Status::PlayerStatus{Status::PlayerStatus::ChangeFlags::playersAmount, 1, 12}.ToString(),
         "{ changes: 10, place: 1, playersAmount: 12 }"},
        {row.ToString(), "{ changes: 10, nickname: Ann, mass: 40, hasCrown: True, isMine: True }"},
        {marker.ToString(), "{ changes: 10, position: (0.25, 1), isImmediately: True, isMine: False }"},
        {Input::PlayerProgressData(1, 7.5f, 100, 25, 2).ToString(),
         "{ revivesLeft: 1, reviveTimeSeconds: 7.5, sessionStartFuds: 100, fudsDelta: 25, "
         "newAvailableSkinsAmount: 2}"},
        {upgrades.ToString(), "{ fuds: 3, abilitiesUpgrades: { fly: { level: 2, genes: 9 } } }"},
        {skins.ToString(), "{ fuds: 0, skinsData: { cow: { state: opened } } }"},
        {Input::SimpleProjectileTransformData({-64.0f, 0.125f}).ToString(), "{ position: (-64, 0.125) }"},
        {Serialization::SerializableVector2{2.5f, -1.0f}.ToString(), "[2.5, -1]"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
