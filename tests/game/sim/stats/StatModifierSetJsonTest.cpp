/*
 * Checks how a set of creature stat modifiers is read from JSON text and written back. Read turns
 * text into a set, and ErrorOf wraps it to turn a refusal into its message, so the tests can
 * compare plain values. One test covers accepted spellings and defaults, one the exact wording of
 * refusals, and the last a round trip whose text is pinned character by character.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
#include "game/sim/stats/CreatureModifierSet.h"
#include "game/sim/stats/StatModifierSetJson.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using engine::json::JsonConvert;
using S = CreatureStats;

CreatureModifierSet Read(const std::string& text) { return JsonConvert::DeserializeObject<CreatureModifierSet>(text); }

// A text that is accepted yields "no error", so a missing refusal shows up as a mismatch of
// messages. An exception of another type is not caught here and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        Read(text);
    } catch (const base::JsonException& e) {
        return e.Message();
    }
    return "no error";
}

TEST(StatModifierSetJson, ReadsStatsByNameWithMissingPartsZero) {
    const CreatureModifierSet set = Read(
        R"({"maxSpeed": {"add": 1.5, "mulBuff": 0.25, "other": "ignored"}, "acceleration_immune": {},)"
        R"( "DIRECTIONCONTROL": {"MulDebuff": "-0.5"}, "7": {"add": 2}, "opacity_max": {"mulDebuff": 3.4028235e38}})");
    std::vector<S> order;
    for (const auto& [stat, modifier] : set) order.push_back(stat);
    // The set iterates in the order of the text: the key "7" stays fourth and is resolved by
    // number to biteAbility.
    EXPECT_EQ(order, (std::vector<S>{S::maxSpeed, S::acceleration_immune, S::directionControl, S::biteAbility,
                                     S::opacity_max}));
    EXPECT_EQ(set.At(S::maxSpeed), (StatModifier{1.5f, 0.25f, 0}));
    // An empty object still makes an entry, with all three parts zero.
    EXPECT_EQ(set.At(S::acceleration_immune), StatModifier());
    EXPECT_EQ(set.At(S::directionControl), (StatModifier{0, 0, -0.5f}));
    EXPECT_EQ(set.At(S::biteAbility), (StatModifier{2, 0, 0}));
    EXPECT_EQ(set.At(S::opacity_max).mulDebuff, FLT_MAX);  // the shortest text of the largest float
    EXPECT_EQ(Read("null").Count(), 0u);
}

TEST(StatModifierSetJson, RefusesWhatNoStatOrFloatCanHold) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The edge of the float range is tested closely: 3.4028235e38 above rounds to FLT_MAX, while
    // 3.4028236e38 lies past the halfway point to the next step and would round to infinity.
    const Case cases[] = {
        {R"({"maxSped": {"add": 1}})", "Unknown stat 'maxSped' in a modifier set."},
        {R"({"58": {"add": 1}})", "Unknown stat '58' in a modifier set."},
        {R"({"": {"add": 1}})", "Unknown stat '' in a modifier set."},
        {R"({"maxSpeed": 1})", "The modifier of stat 'maxSpeed' must be a JSON object."},
        {R"([1, 2])", "A modifier set must be a JSON object."},
        {R"({"maxSpeed": {"add": true}})", "Cannot read the add of stat 'maxSpeed': True is not a number."},
        {R"({"maxSpeed": {"add": "fast"}})",
         "Cannot read the add of stat 'maxSpeed': Could not convert string to double: fast."},
        {R"({"maxSpeed": {"mulBuff": 1e39}})",
         "Cannot read the mulBuff of stat 'maxSpeed': 1E+39 is not a finite float."},
        {R"({"maxSpeed": {"mulDebuff": -3.4028236e38}})",
         "Cannot read the mulDebuff of stat 'maxSpeed': -3.4028236E+38 is not a finite float."},
        {R"({"maxSpeed": {"add": "Infinity"}})",
         "Cannot read the add of stat 'maxSpeed': \"Infinity\" is not a finite float."},
        {R"({"maxSpeed": {"add": "NaN"}})", "Cannot read the add of stat 'maxSpeed': \"NaN\" is not a finite float."},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(StatModifierSetJson, WritesWhatItReads) {
    const CreatureModifierSet set{{S::leapCooldown, {-1000, 0, 0}}, {S::maxSpeed, {0.1f, 0.3f, -0.7f}}};
    const std::string text = JsonConvert::SerializeObject(set);
    // Stats come out in insertion order and floats in their shortest form, so 0.1f is written as
    // 0.1 and not with the digits of its double value.
    EXPECT_EQ(text, R"({"leapCooldown":{"add":-1000.0,"mulBuff":0.0,"mulDebuff":0.0},)"
                    R"("maxSpeed":{"add":0.1,"mulBuff":0.3,"mulDebuff":-0.7}})");
    const CreatureModifierSet back = Read(text);
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(back.At(S::maxSpeed), set.At(S::maxSpeed));
    EXPECT_EQ(back.At(S::leapCooldown), set.At(S::leapCooldown));
}

}  // namespace
