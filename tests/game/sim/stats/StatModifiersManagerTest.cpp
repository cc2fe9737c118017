/*
 * Pins the behaviour of the manager that turns timed modifiers into stat values, with expected
 * numbers worked out by hand on a small table of linked stats. The tests cover the formula with
 * its limits and immunity, the moment a change becomes visible, the life of a modifier from add to
 * end, and arithmetic on whole sets. A value is recomputed only on certain events, so several
 * tests set a base or limit to what it already is, just to force that. Time passes through Step,
 * called directly or through the owner's Simulate after Initialize.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "game/sim/stats/CreatureModifierSet.h"
#include "game/sim/stats/CreatureStats.h"
#include "game/sim/stats/StatModifiersManager.h"
#include "tests/support/SimTestOwner.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using S = CreatureStats;
using Flags = StatModifierFlags;
using Engine = StatModifiersManager<S>;
using Table = base::Dictionary<S, StatBaseData<S>>;
using test::TestOwner;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Exists because make_shared cannot deduce a braced list; naming the parameter's type lets the
// tests write the entries inline.
std::shared_ptr<CreatureModifierSet> Set(std::initializer_list<std::pair<const S, StatModifier>> entries) {
    return std::make_shared<CreatureModifierSet>(entries);
}

// A slice of the creature's table: caps and immune stats first, so acceleration
// links to its cap (not its immune stat) and directionControl to its immune stat.
Table SmallTable() {
    Table table;
    table.Add(S::acceleration_max, StatBaseData<S>(0, -kInf, kInf));
    table.Add(S::acceleration_immune, StatBaseData<S>(0, -kInf, kInf));
    table.Add(S::directionControl_immune, StatBaseData<S>(0, -kInf, kInf));
    table.Add(S::treeEatBonusPercentage, StatBaseData<S>(0, -kInf, kInf));
    // After the base come the fixed minimum and maximum, then the stats that act as floor, cap and
    // immunity. The floor and cap stats hold factors of the base, not absolute limits.
    table.Add(S::acceleration,
              StatBaseData<S>(2, 0.1f, kInf, std::nullopt, S::acceleration_max, S::acceleration_immune));
    table.Add(S::directionControl, StatBaseData<S>(1, 0, 1, std::nullopt, std::nullopt, S::directionControl_immune));
    table.Add(S::maxSpeed, StatBaseData<S>(4, 0, kInf));
    // The minimum 5 lies above the maximum 4 so that a recomputation shows which limit wins: 3
    // becomes 5.
    table.Add(S::fruitMass, StatBaseData<S>(3, 5, 4));
    table.Add(S::maxMass, StatBaseData<S>(4, 1, kInf, S::treeEatBonusPercentage));
    return table;
}

struct Creature {
    void Add(const std::string& id, std::shared_ptr<CreatureModifierSet> set, float time = kInf,
             Flags flag = Flags::unblockable) {
        stats.AddModifier(id, std::move(set), time, flag);
    }
    float Value(S stat) const { return stats.GetStatChangedValue(stat); }

    TestOwner owner;
    Engine stats{owner, SmallTable()};
};

class StatModifiersManagerTest : public ::testing::Test, protected Creature {};

TEST(StatModifiersManager, RecomputesByTheFormula) {
    struct Case {
        const char* name;
        std::function<void(Creature&)> act;
        S stat;
        float expected;
    };
    const float denormal = std::ldexp(1.0f, -146);  // 8 x 2^-149: just not near-equal to 0
    const Case cases[] = {
        {"adds on the base, buffs multiply",
         [](auto& t) {
             // Buffs add up before they multiply: (4 + 1) * (1 + 0.5 + 0.25) = 8.75, not 5 * 1.5 *
             // 1.25 = 9.375.
             t.Add("a", Set({{S::maxSpeed, {1, 0.5f, 0}}}));
             t.Add("b", Set({{S::maxSpeed, {0, 0.25f, 0}}}));
         },
         S::maxSpeed, 8.75f},
        {"a negative buff counts nothing",
         [](auto& t) {
             t.Add("a", Set({{S::maxSpeed, {0, -0.5f, 0}}}));
         },
         S::maxSpeed, 4},
        {"a positive debuff counts nothing",
         [](auto& t) {
             t.Add("a", Set({{S::maxSpeed, {0, 0, 0.5f}}}));
         },
         S::maxSpeed, 4},
        {"debuffs multiply outside",
         [](auto& t) {
             // Debuffs sum separately, here to -0.75, and scale the buffed value: 0.25 * 10 = 2.5.
             t.Add("a", Set({{S::maxSpeed, {0, 1, -0.5f}}}));
             t.Add("b", Set({{S::maxSpeed, {1, 0, -0.25f}}}));
         },
         S::maxSpeed, 0.25f * (5 * 2)},
        {"immune: a debuff is dropped",
         [](auto& t) {
             // Immunity goes in first because acceleration is not linked to this stat: the
             // debuff's arrival recomputes it and finds immunity set. In the reverse order the
             // value would stay at 1.
             t.Add("immune", Set({{S::acceleration_immune, {1, 0, 0}}}));
             t.Add("slow", Set({{S::acceleration, {0, 0, -0.5f}}}));
         },
         S::acceleration, 2},
        {"immune: a negative add is dropped",
         [](auto& t) {
             t.Add("immune", Set({{S::acceleration_immune, {1, 0, 0}}}));
             t.Add("slow", Set({{S::acceleration, {-1, 0, 0}}}));
         },
         S::acceleration, 2},
        {"immune: a positive add counts",
         [](auto& t) {
             t.Add("immune", Set({{S::acceleration_immune, {1, 0, 0}}}));
             t.Add("fast", Set({{S::acceleration, {1, 0, 0}}}));
         },
         S::acceleration, 3},
        {"immune: the cap stat is ignored",
         [](auto& t) {
             // The cap lowers acceleration to 1 at once. Setting the base to the 2 it already has
             // forces the recomputation that sees the immunity and leaves the cap out.
             t.Add("cap", Set({{S::acceleration_max, {0.5f, 0, 0}}}));
             t.Add("immune", Set({{S::acceleration_immune, {1, 0, 0}}}));
             t.stats.SetStatBaseValue(S::acceleration, 2);
         },
         S::acceleration, 2},
        {"a set cap stat caps at its value times the base",
         [](auto& t) {
             t.Add("cap", Set({{S::acceleration_max, {0.5f, 0, 0}}}));
         },
         S::acceleration, 1},
        {"a set floor stat floors at its value times the base",
         [](auto& t) {
             // The debuff alone would give 4 * 0.5 = 2; the floor of 0.75 * 4 = 3 lifts it.
             t.Add("floor", Set({{S::treeEatBonusPercentage, {0.75f, 0, 0}}}));
             t.Add("slow", Set({{S::maxMass, {0, 0, -0.5f}}}));
         },
         S::maxMass, 3},
        {"the floor wins over a lower cap", [](auto& t) { t.stats.SetStatBaseValue(S::fruitMass, 3); }, S::fruitMass,
         5},
        {"an immune stat at 8 x 2^-149 is set",
         [denormal](auto& t) {
             // A stat counts as set when it is not near-equal to 0, and that bound is strict:
             // exactly 8 x 2^-149 is already set. Half of it, in the next case, is not, and the
             // debuff then halves 2 to 1.
             t.Add("immune", Set({{S::acceleration_immune, {denormal, 0, 0}}}));
             t.Add("slow", Set({{S::acceleration, {0, 0, -0.5f}}}));
         },
         S::acceleration, 2},
        {"an immune stat at 4 x 2^-149 is not",
         [denormal](auto& t) {
             t.Add("immune", Set({{S::acceleration_immune, {denormal / 2, 0, 0}}}));
             t.Add("slow", Set({{S::acceleration, {0, 0, -0.5f}}}));
         },
         S::acceleration, 1},
    };
    for (const Case& c : cases) {
        Creature t;
        c.act(t);
        EXPECT_EQ(t.Value(c.stat), c.expected) << c.name;
    }
}

TEST(NearEquality, RelativeAtOneMillionthAndAbsoluteAtTheDenormal) {
    struct Case {
        float reference, value;
        bool equal;
    };
    // At one million the relative tolerance is about 1, so a gap of 1 passes and a gap of 2 fails.
    // Around 0 the absolute bound decides: 2^-147 is under it, 2^-146 is exactly on it and fails.
    // Infinity differs even from itself, as inf - inf is NaN.
    const Case cases[] = {
        {1e6f, 1e6f + 1, true},
        {1e6f, 1e6f + 2, false},
        {-1e6f, -1e6f - 1, true},
        {0, std::ldexp(1.0f, -147), true},
        {0, std::ldexp(1.0f, -146), false},
        {0, FLT_MIN, false},  // far above the bound: FLT_MIN is not the rule's smallest float
        {1, 1, true},
        {kInf, kInf, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNearEqual(c.reference, c.value), c.equal) << c.reference << " " << c.value;
        EXPECT_EQ(IsNearEqual(c.value, c.reference), c.equal) << c.value << " " << c.reference;
    }
}

TEST_F(StatModifiersManagerTest, ALinkedCapActsAtOnceAndLifts) {
    Add("fast", Set({{S::acceleration, {3, 0, 0}}}));
    EXPECT_EQ(Value(S::acceleration), 5);
    Add("cap", Set({{S::acceleration_max, {1.5f, 0, 0}}}));
    EXPECT_EQ(Value(S::acceleration), 3);  // 1.5 x base
    stats.RemoveModifier("cap");
    // At 0 the cap stat counts as unset, so there is no cap at all rather than one of 0 * 2 = 0.
    EXPECT_EQ(Value(S::acceleration_max), 0);
    EXPECT_EQ(Value(S::acceleration), 5);
}

TEST_F(StatModifiersManagerTest, OnlyALinkedImmuneStatActsAtOnce) {
    Add("stun", Set({{S::directionControl, {-1, 0, 0}}, {S::acceleration, {0, 0, -0.5f}}}));
    EXPECT_EQ(Value(S::directionControl), 0);
    EXPECT_EQ(Value(S::acceleration), 1);

    Add("immune", Set({{S::directionControl_immune, {1, 0, 0}}, {S::acceleration_immune, {1, 0, 0}}}));
    EXPECT_EQ(Value(S::directionControl), 1);  // linked to its immune stat
    EXPECT_EQ(Value(S::acceleration), 1);      // linked to its cap: waits
    stats.SetStatBaseValue(S::acceleration, 2);
    EXPECT_EQ(Value(S::acceleration), 2);
}

TEST_F(StatModifiersManagerTest, AnUnlinkedStatHoldsItsBaseUnclampedUntilRecomputed) {
    // Registration stores the base as given, even 7 against a maximum of 1. The minimum is then
    // set to the 0 it already has, and that recomputation clamps to 1.
    stats.AddStat(S::biteHitRestitution, StatBaseData<S>(7, 0, 1));
    EXPECT_EQ(Value(S::biteHitRestitution), 7);
    EXPECT_EQ(Value(S::fruitMass), 3);  // registered above its cap, never recomputed
    stats.SetStatMinValue(S::biteHitRestitution, 0);
    EXPECT_EQ(Value(S::biteHitRestitution), 1);
    EXPECT_THROW(stats.AddStat(S::biteHitRestitution, StatBaseData<S>(1, 0, 1)), base::ArgumentException);
}

TEST_F(StatModifiersManagerTest, UnregisteredStatsAreIgnoredBySettersAndFailWhenRead) {
    // Setters on a stat that is not in the table do nothing; reading its value or adding a
    // modifier for it throws.
    stats.SetStatBaseValue(S::heaviness, 1);
    stats.SetStatMinValue(S::heaviness, 1);
    stats.SetStatParentStat(S::heaviness, S::maxSpeed);
    EXPECT_EQ(stats.GetStatBaseData(S::heaviness), nullptr);
    EXPECT_THROW(stats.GetStatChangedValue(S::heaviness), base::KeyNotFoundException);
    EXPECT_THROW(Add("x", Set({{S::heaviness, {1, 0, 0}}})), base::KeyNotFoundException);
}

TEST_F(StatModifiersManagerTest, AnIdCountsOnceWithItsFirstTimeAndSet) {
    Add("boost", Set({{S::maxSpeed, {1, 0, 0}}}), 0.5f);
    // The id is present, so the whole second call is dropped: neither its 10 nor its time of 5
    // replaces the first. Only after a removal does the id take new data, giving 4 + 10 = 14.
    Add("boost", Set({{S::maxSpeed, {10, 0, 0}}}), 5.0f);
    EXPECT_EQ(Value(S::maxSpeed), 5);
    EXPECT_EQ(stats.GetModifierData("boost")->time, 0.5f);
    stats.RemoveModifier("boost");
    stats.RemoveModifier("boost");  // absent: ignored
    EXPECT_EQ(stats.GetModifierData("boost"), nullptr);
    Add("boost", Set({{S::maxSpeed, {10, 0, 0}}}), 5.0f);
    EXPECT_EQ(stats.GetModifierData("boost")->time, 5.0f);
    EXPECT_EQ(Value(S::maxSpeed), 14);
}

TEST_F(StatModifiersManagerTest, ASharedSetsChangeShowsAtTheNextRecompute) {
    const auto set = Set({{S::maxSpeed, {1, 0, 0}}});
    Add("boost", set);
    // The manager works on the shared set itself, so the edit reaches it, but no recomputation
    // runs and the value stays 4 + 1 = 5 until the base is set.
    set->At(S::maxSpeed).add = 2;
    EXPECT_EQ(Value(S::maxSpeed), 5);
    stats.SetStatBaseValue(S::maxSpeed, 4);
    EXPECT_EQ(Value(S::maxSpeed), 6);
    // A stat added to the set counts from its stat's next recomputation on.
    set->Add(S::acceleration, {1, 0, 0});
    EXPECT_EQ(Value(S::acceleration), 2);
    stats.SetStatBaseValue(S::acceleration, 2);
    EXPECT_EQ(Value(S::acceleration), 3);
    // Removal recomputes the stats the set holds now, including acceleration, which was put in
    // after the add.
    stats.RemoveModifier("boost");
    EXPECT_EQ(Value(S::maxSpeed), 4);
    EXPECT_EQ(Value(S::acceleration), 2);
}

TEST_F(StatModifiersManagerTest, AModifierEndsAtTheStepWhereTheFrameTimesReachItsTime) {
    std::vector<std::string> calls;
    stats.AddModifier(
        "half", Set({{S::maxSpeed, {1, 0, 0}}}), 0.5f, Flags::buff,
        [&] { calls.push_back("ended " + std::to_string(stats.ContainsModifier("half"))); },
        [&] { calls.push_back("update"); });
    // A null set is allowed: the modifier changes no stat but still runs its time and callbacks.
    stats.AddModifier("zero", nullptr, 0.0f, Flags::buff, [&] { calls.push_back("zero ended"); });
    stats.AddModifier("forever", nullptr, kInf, Flags::buff, {}, [&] { calls.push_back("forever"); });
    // From here until Destroy, the owner's Simulate drives the manager's step; after Destroy even
    // a long frame calls nothing.
    stats.Initialize();
    owner.Simulate(0.125f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "zero ended", "forever"}));
    calls.clear();
    owner.Simulate(0.125f);
    owner.Simulate(0.125f);
    EXPECT_EQ(Value(S::maxSpeed), 5);
    owner.Simulate(0.125f);
    // 0.125 is exact in binary, so the fourth frame brings 0.5 to exactly 0. On that frame the
    // ended callback replaces the update call, and the 1 shows that the modifier is still present
    // while its callback runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "forever", "update", "forever", "ended 1", "forever"}));
    EXPECT_FALSE(stats.ContainsModifier("half"));
    EXPECT_EQ(Value(S::maxSpeed), 4);
    stats.Destroy();
    calls.clear();
    owner.Simulate(10);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StatModifiersManagerTest, CallbacksMayAddAndRemoveDuringTheStep) {
    std::vector<std::string> calls;
    // Its ended callback re-adds its own id: ignored while it is present, then it goes.
    stats.AddModifier("again", Set({{S::maxSpeed, {1, 0, 0}}}), 0.0f, Flags::buff, [&] {
        calls.push_back("again ended");
        Add("again", Set({{S::maxSpeed, {5, 0, 0}}}));
        Add("new", Set({{S::maxSpeed, {2, 0, 0}}}), 0.0f);  // not in this step's snapshot
        stats.RemoveModifier("later");                      // skipped when reached
    });
    stats.AddModifier("later", nullptr, 0.0f, Flags::buff, [&] { calls.push_back("later ended"); });
    // An update callback removing its own modifier runs to its end.
    stats.AddModifier("self", nullptr, kInf, Flags::buff, {}, [&] {
        stats.RemoveModifier("self");
        calls.push_back("self removed");
    });
    // The step walks the modifiers as they were when it began, in the order added. Thus "new",
    // with a time of 0, outlives this step and ends in the next, and "later" goes without its
    // ended callback.
    stats.Step(0.25f, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"again ended", "self removed"}));
    EXPECT_FALSE(stats.ContainsModifier("again"));
    EXPECT_EQ(stats.GetModifierData("new")->time, 0.0f);
    EXPECT_EQ(Value(S::maxSpeed), 6);
    stats.Step(0.25f, 0);
    EXPECT_FALSE(stats.ContainsModifier("new"));
    EXPECT_EQ(Value(S::maxSpeed), 4);
}

TEST_F(StatModifiersManagerTest, RemoveModifiersEndsTheFlaggedOnesAtTheNextStep) {
    struct Case {
        Flags flags;
        std::vector<std::string> ended;
    };
    // One common bit is enough, so a debuff request also ends "both". A request containing
    // unblockable ends nothing, not even the modifier with exactly those flags.
    const Case cases[] = {
        {Flags::debuff, {"debuff", "both"}},
        {Flags::buff, {"buff"}},
        {Flags::buff | Flags::debuff, {"buff", "debuff", "both"}},
        {Flags::unblockable | Flags::debuff, {}},
    };
    for (const Case& c : cases) {
        TestOwner owner;
        Engine engine(owner, SmallTable());
        std::vector<std::string> ended;
        const auto add = [&](const std::string& id, Flags flag) {
            // The id is captured by value because the callback runs after this lambda's parameter
            // is gone.
            engine.AddModifier(id, Set({{S::maxSpeed, {1, 0, 0}}}), kInf, flag, [&ended, id] { ended.push_back(id); });
        };
        add("buff", Flags::buff);
        add("debuff", Flags::debuff);
        add("both", Flags::unblockable | Flags::debuff);
        add("plain", Flags::unblockable);
        engine.RemoveModifiers(c.flags);
        EXPECT_EQ(engine.GetStatChangedValue(S::maxSpeed), 8);  // nothing ends before the step
        // A step of length 0 is enough to end what was marked, despite the infinite time. Each
        // modifier that ends takes 1 off the 8.
        engine.Step(0.0f, 0);
        EXPECT_EQ(ended, c.ended) << static_cast<int>(c.flags);
        EXPECT_EQ(engine.GetStatChangedValue(S::maxSpeed), 8 - static_cast<float>(c.ended.size()));
    }
}

TEST_F(StatModifiersManagerTest, LerpClampsItsFactorAndSkipsChildStats) {
    // acceleration_max is a child (it has a parent); heaviness is not registered.
    const CreatureModifierSet from{
        {S::maxSpeed, {0, 0, 0}}, {S::acceleration_max, {0, 0, 0}}, {S::heaviness, {1, 1, 1}}};
    const CreatureModifierSet to{
        {S::maxSpeed, {2, 4, -8}}, {S::acceleration_max, {2, 2, 2}}, {S::heaviness, {3, 3, 3}}};
    struct Case {
        float t;
        bool childStats;
        StatModifier maxSpeed, cap;
    };
    // The nines mark parts that must stay untouched. At 0.25 maxSpeed goes a quarter of the way
    // from 0 to 2, 4 and -8; 1.7 is clamped to 1 and -2 to 0. The child stat keeps its nines
    // unless childStats is true.
    const Case cases[] = {
        {0.25f, false, {0.5f, 1, -2}, {9, 9, 9}},
        {1.7f, false, {2, 4, -8}, {9, 9, 9}},
        {-2.0f, true, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CreatureModifierSet target{
            {S::maxSpeed, {9, 9, 9}}, {S::acceleration_max, {9, 9, 9}}, {S::heaviness, {9, 9, 9}}};
        stats.LerpStats(from, to, target, c.t, c.childStats, true, true, true);
        EXPECT_EQ(target.At(S::maxSpeed), c.maxSpeed) << c.t;
        EXPECT_EQ(target.At(S::acceleration_max), c.cap) << c.t;
    }
    CreatureModifierSet target{{S::maxSpeed, {9, 9, 9}}, {S::heaviness, {9, 9, 9}}};
    // The last three flags select add, mulBuff and mulDebuff. The target has no acceleration_max,
    // which is no error here because child stats are skipped.
    stats.LerpStats(from, to, target, 0.5f, false, true, false, false);
    EXPECT_EQ(target.At(S::heaviness), (StatModifier{2, 9, 9}));  // unregistered: passes; only adds
    EXPECT_EQ(target.At(S::maxSpeed), (StatModifier{1, 9, 9}));

    CreatureModifierSet missing{{S::maxSpeed, {0, 0, 0}}};
    // Here heaviness is absent, first from the target and then from the second source set; either
    // one throws.
    EXPECT_THROW(stats.LerpStats(from, to, missing, 0.5f, false, true, true, true), base::KeyNotFoundException);
    EXPECT_THROW(stats.LerpStats(to, missing, target, 0.5f, false, true, true, true), base::KeyNotFoundException);
}

TEST_F(StatModifiersManagerTest, MultiplyAndCombineTouchTheSelectedParts) {
    CreatureModifierSet target{{S::maxSpeed, {1, 2, -4}}, {S::acceleration_max, {1, 2, -4}}};
    const CreatureModifierSet origin = target;
    // The factor 3 reaches only the two multipliers: 2 * 3 = 6 and -4 * 3 = -12, while add stays
    // 1.
    stats.MultiplyStats(origin, target, 3, false, false, true, true);
    EXPECT_EQ(target.At(S::maxSpeed), (StatModifier{1, 6, -12}));
    EXPECT_EQ(target.At(S::acceleration_max), (StatModifier{1, 2, -4}));  // a child stat
    CreatureModifierSet empty;
    EXPECT_THROW(stats.MultiplyStats(origin, empty, 3, true, true, true, true), base::KeyNotFoundException);

    const CreatureModifierSet first{{S::maxSpeed, {1, 1, -1}}, {S::acceleration, {1, 0, 0}}};
    const CreatureModifierSet second{{S::maxSpeed, {2, 2, -2}}, {S::fruitMass, {5, 0, 0}}};
    CreatureModifierSet combined{{S::heaviness, {7, 7, 7}}};
    // The target's old entries are dropped, and it takes the stats found in either source. The
    // selected parts are summed, 1 + 2 and -1 - 2; the unselected mulBuff stays at the first set's
    // 1.
    stats.CombineStats(first, second, combined, true, false, true);
    ASSERT_EQ(combined.Count(), 3u);
    EXPECT_EQ(combined.At(S::maxSpeed), (StatModifier{3, 1, -3}));
    EXPECT_EQ(combined.At(S::acceleration), (StatModifier{1, 0, 0}));
    EXPECT_EQ(combined.At(S::fruitMass), (StatModifier{5, 0, 0}));
    EXPECT_EQ(combined.Find(S::heaviness), nullptr);
}

}  // namespace
