/*
 * Checks that a pair of ability and upgrade works as a hash key and as readable text. Equality,
 * hash and set lookup are tested together, because an unordered set finds a key only if equal keys
 * also hash alike. The text is compared with a table of expected strings. No engine is started, as
 * the pair is a plain value.
 */
#include "game/frame/events/AbilityTuple.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

namespace {

using Vornak::Common::Input::AbilityID;
using Vornak::Common::Input::AbilityUpgradeID;
using Vornak::GUI::AbilityTuple;

TEST(AbilityTupleTest, IsAKeyOfBothMembers) {
    const AbilityTuple lungeLong(AbilityID::lunge, AbilityUpgradeID::lungeLong);
    const std::hash<AbilityTuple> hash;
    EXPECT_EQ(lungeLong, AbilityTuple(AbilityID::lunge, AbilityUpgradeID::lungeLong));
    EXPECT_EQ(hash(lungeLong), hash(AbilityTuple(AbilityID::lunge, AbilityUpgradeID::lungeLong)));

    std::unordered_set<AbilityTuple> keys{lungeLong};
    // The two absent keys each differ from the stored one in a single member, so a comparison that
    // ignored either member would find one of them.
    EXPECT_FALSE(keys.contains(AbilityTuple(AbilityID::lunge, AbilityUpgradeID::lungeFrequent)));
    EXPECT_FALSE(keys.contains(AbilityTuple(AbilityID::sprint, AbilityUpgradeID::lungeLong)));
    EXPECT_TRUE(keys.contains(AbilityTuple(AbilityID::lunge, AbilityUpgradeID::lungeLong)));
}

TEST(AbilityTupleTest, TextNamesBothMembers) {
    struct Case {
        AbilityTuple tuple;
        const char* text;
    };
    // A default pair reads as empty and none. Values without a name, such as 7 and 4, are written
    // as their numbers.
    const Case cases[] = {
        {{AbilityID::lunge, AbilityUpgradeID::lungeLong}, "lunge (upgrade: lungeLong)"},
        {{}, "empty (upgrade: none)"},
        {{AbilityID::crittersLeap, AbilityUpgradeID::leapFrequent}, "crittersLeap (upgrade: leapFrequent)"},
        {{static_cast<AbilityID>(7), static_cast<AbilityUpgradeID>(4)}, "7 (upgrade: 4)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.tuple.ToString(), c.text);
}

}  // namespace
