/*
 * Checks the stat table built for a creature: which stats are registered and in what order, which
 * have a parent, and what base, limits and starting value each gets from the tuning. The fixture
 * builds a fresh table per test from Tuning(), whose differing numbers would expose two fields
 * wired to each other's stat. Reading values and adding a modifier both work before the manager is
 * initialized.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "game/sim/stats/CreatureModifierSet.h"
#include "game/sim/stats/CreatureStatsTable.h"
#include "tests/support/SimTestOwner.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using S = CreatureStats;
using test::TestOwner;

// Distinct values, each inside its stat's range except opacitySmooth (below its floor of 0.5).
CreatureStatsTuning Tuning() {
    // The maximum rotation speed of 2 lies below the minimum of 5, so the floor visibly changes
    // the result.
    CreatureStatsTuning t;
    t.gm_playerCtrl_baseAcceleration_f = 3;
    t.gm_playerCtrl_maxSpeed_f = 7;
    t.gm_playerCtrl_maxRotationSpeed_f = 2;
    t.gm_playerCtrl_minRotationSpeed_f = 5;
    t.gm_playerCtrl_fruitMass_f = 11;
    t.gm_playerCtrl_maxMass_f = 13;
    t.gm_playerCtrl_instantSwallowMinSizeRatio_f = 17;
    t.gm_playerCtrl_baseBiteRepulsionBoost_f = 19;
    t.gm_playerCtrl_baseBiteSpeedBoost_f = 23;
    t.gm_playerCtrl_bittenLimitPercentage_d = 0.1;
    t.gm_playerCtrl_eatLimitPercentage_d = 0.2;
    t.gm_playerCtrl_eatGetLimitPercentage_d = 0.3;
    t.gm_playerCtrl_eatSwallowLimitPercentage_d = 0.4;
    t.gm_playerCtrl_biteOffPercentage_d = 0.6;
    t.gm_playerCtrl_enemyBiteOffPercentage_d = 0.7;
    t.gm_playerCtrl_biteHitRestitution_f = 29;
    t.gm_playerCtrl_borderHitRestitution_f = 31;
    t.gm_playerCtrl_weakHitRestitution_f = 37;
    t.gm_playerCtrl_opacitySmooth_f = 0.25f;
    t.gm_playerCtrl_rotationSmooth_f = 41;
    return t;
}

class CreatureStatsTableTest : public ::testing::Test {
protected:
    // The owner is declared first because Build receives it while stats is being initialized.
    TestOwner owner;
    std::unique_ptr<StatModifiersManager<S>> stats = CreatureStatsTable::Build(owner, Tuning());
};

TEST_F(CreatureStatsTableTest, RegistersInTheCreaturesOrderWithExactlyFiveLinks) {
    // The enum values in registration order, with each number from 0 to 57 appearing once. Adding,
    // removing or moving a registration means updating this list.
    const std::vector<int> order = {51, 52, 53, 54, 44, 45, 46, 47, 48, 49, 50, 0,  1,  2,  25, 27, 7,  8,  9,  3,
                                    6,  10, 11, 12, 29, 13, 15, 14, 16, 17, 18, 19, 20, 21, 28, 26, 30, 31, 32, 33,
                                    34, 35, 38, 39, 36, 37, 40, 41, 42, 43, 55, 57, 56, 22, 23, 24, 4,  5};
    std::vector<int> registered;
    std::map<S, S> links;
    for (const S stat : stats->RegisteredStats()) {
        registered.push_back(static_cast<int>(stat));
        // The parent is optional, and stats without one stay out of the map. The comparison below
        // therefore also fails on an extra link.
        if (const auto parent = stats->GetStatBaseData(stat)->parentStat) links.emplace(stat, *parent);
    }
    EXPECT_EQ(registered, order);
    EXPECT_EQ(links, (std::map<S, S>{{S::acceleration_max, S::acceleration},
                                     {S::maxSpeed_max, S::maxSpeed},
                                     {S::maxRotationSpeed_max, S::maxRotationSpeed},
                                     {S::abilitiesControl_immune, S::abilitiesControl},
                                     {S::directionControl_immune, S::directionControl}}));
}

TEST_F(CreatureStatsTableTest, TakesTheTunedBasesAndFloor) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        S stat;
        float base, min, max, value;
    };
    // Base and current value are listed apart because they can differ: maxRotationSpeed has base 2
    // and floor 5 and reads 5, while opacitySmooth still reads its base 0.25 under a floor of 0.5.
    const Case cases[] = {
        {S::acceleration, 3, 0.1f, inf, 3},
        {S::maxSpeed, 7, 0.1f, inf, 7},
        {S::maxRotationSpeed, 2, 5, inf, 5},  // the tuned floor lifts it
        {S::fruitMass, 11, 0, inf, 11},
        {S::maxMass, 13, 0.1f, inf, 13},
        {S::instantSwallowMinSizeRatio, 17, 0.1f, inf, 17},
        {S::biteRepulsionBoost, 19, 0, inf, 19},
        {S::biteSpeedBoost, 23, 0, inf, 23},
        {S::bittenLimitPercentage, 0.1f, 0, inf, 0.1f},
        {S::enemyBiteOffPercentage, 0.7f, 0, inf, 0.7f},
        {S::biteHitRestitution, 29, 0, inf, 29},
        {S::weakHitRestitution, 37, 0, inf, 37},
        {S::opacitySmooth, 0.25f, 0.5f, inf, 0.25f},  // never set again: unclamped until recomputed
        {S::rotationSmooth, 41, 0, inf, 41},
        {S::treeEatBonusPercentage, 1, 0, inf, 1},
        {S::abilitiesControl, 1, 0, 1, 1},
        {S::opacity_max, 1, 0, 1, 1},
        {S::invincibility, 0, 0, 1, 0},
        {S::leapInnerCooldown, 0, 0, inf, 0},
        {S::botPursueAngleCone, 0, 0, 360, 0},
        {S::fear_immune, 0, -inf, inf, 0},
    };
    for (const Case& c : cases) {
        const StatBaseData<S>& data = *stats->GetStatBaseData(c.stat);
        // Exact comparison works for the percentages too: a tuned double such as 0.1 narrows to
        // the same float as the literal 0.1f.
        EXPECT_EQ(data.baseValue, c.base) << static_cast<int>(c.stat);
        EXPECT_EQ(data.minValue, c.min) << static_cast<int>(c.stat);
        EXPECT_EQ(data.maxValue, c.max) << static_cast<int>(c.stat);
        EXPECT_EQ(stats->GetStatChangedValue(c.stat), c.value) << static_cast<int>(c.stat);
    }
    EXPECT_EQ(stats->GetStatBaseData(S::maxSpeed)->maxValueStat, S::maxSpeed_max);
    EXPECT_EQ(stats->GetStatBaseData(S::maxSpeed)->immuneStat, S::maxSpeed_immune);
    EXPECT_EQ(stats->GetStatBaseData(S::directionControl)->immuneStat, S::directionControl_immune);

    // The modifier is empty, so it adds nothing by itself. Attaching it makes the stat recompute,
    // and that applies the floor: 0.25 becomes 0.5.
    stats->AddModifier("smooth", std::make_shared<CreatureModifierSet>(CreatureModifierSet{{S::opacitySmooth, {}}}), 1,
                       StatModifierFlags::buff);
    EXPECT_EQ(stats->GetStatChangedValue(S::opacitySmooth), 0.5f);
    EXPECT_FALSE(stats->IsInitialized());
}

}  // namespace
