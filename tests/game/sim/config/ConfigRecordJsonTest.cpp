/*
 * Checks how ability and projectile config records are read from JSON. Fields are matched by name,
 * unknown ones are skipped and missing ones keep their defaults, while a bad value raises a
 * JsonException whose message starts with the record's type name.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
#include "game/sim/abilities/config/LungeAbilityData.h"
#include "game/sim/abilities/config/PoisonAbilityData.h"
#include "game/sim/config/ConfigRecordJson.h"
#include "game/sim/config/ProjectilesData.h"

namespace {

using namespace Vornak::Game::Abilities::Config;
using engine::json::JsonConvert;
using Vornak::Game::Config::ProjectilesData;
using Vornak::Game::SinglePlayer::CreatureStats;
using Vornak::Game::SinglePlayer::StatModifier;

// Returns the message of a JsonException, or "no error" when the text is read. Other exceptions
// escape and fail the test.
template <class T>
std::string ErrorOf(const std::string& text) {
    try {
        JsonConvert::DeserializeObject<T>(text);
    } catch (const base::JsonException& e) {
        return e.Message();
    }
    return "no error";
}

TEST(ConfigRecordJson, ReadsFieldsByNameAndKeepsTheDefaultsOfMissingOnes) {
    const auto lunge = JsonConvert::DeserializeObject<LungeAbilityData>(
        R"({"statModifiers": [{"maxSpeed": {"mulBuff": 1}}, {"maxSpeed": {"mulBuff": 2}}], "activeTimes": [300, 500],)"
        R"( "frenzyCooldown": 1.5, "damageSelfPercentage": 0.125, "unknown": [1]})");
    ASSERT_EQ(lunge.statModifiers.size(), 2u);
    EXPECT_EQ(lunge.statModifiers[1].At(CreatureStats::maxSpeed), (StatModifier{0, 2, 0}));
    EXPECT_EQ(lunge.activeTimes, (std::vector<std::int32_t>{300, 500}));
    EXPECT_EQ(lunge.frenzyCooldown, 1.5f);
    EXPECT_EQ(lunge.damageSelfPercentage, 0.125);
    EXPECT_EQ(lunge.longDelay, 0.0f);
    EXPECT_EQ(lunge.upgradePerLevelStatModifier.Count(), 0u);

    const auto text = JsonConvert::SerializeObject(lunge);
    // Comparing the text of a second round trip shows that nothing the writer emits is lost on
    // reading, without needing equality on the record.
    EXPECT_EQ(JsonConvert::SerializeObject(JsonConvert::DeserializeObject<LungeAbilityData>(text)), text);
}

TEST(ConfigRecordJson, ErrorsNameTheRecord) {
    // "maxspeed" in lower case is accepted, so the error names the second stat.
    EXPECT_EQ(ErrorOf<ProjectilesData>(R"({"spitPuddleEffectModifier": {"maxspeed": {"add": 1}, "slow": {}}})"),
              "ProjectilesData: Unknown stat 'slow' in a modifier set.");
    // 1e40 fits a double but exceeds the largest float, about 3.4e38, so it is refused instead of
    // becoming infinity.
    EXPECT_EQ(ErrorOf<LungeAbilityData>(R"({"longStatModifiers": [{}, {"acceleration": {"mulBuff": 1e40}}]})"),
              "LungeAbilityData: Cannot read the mulBuff of stat 'acceleration': 1E+40 is not a "
              "finite float.");
    EXPECT_EQ(ErrorOf<PoisonAbilityData>(R"({"effectTime": "soon"})"),
              "PoisonAbilityData: Could not convert string to double: soon. Path 'effectTime'.");
    EXPECT_EQ(ErrorOf<PoisonAbilityData>("[]"),
              "PoisonAbilityData: Cannot deserialize the current JSON array (e.g. [1,2,3]) into type "
              "'PoisonAbilityData' because the type requires a JSON object (e.g. {\"name\":\"value\"}) "
              "to deserialize "
              "correctly.");
}

}  // namespace
