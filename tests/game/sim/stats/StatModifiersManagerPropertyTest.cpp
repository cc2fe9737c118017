// Random modifier sets added, removed, timed out and shaken off, checked after
// every operation against a plain evaluation of the formula over the live
// modifiers. The numbers are eighths and sixteenths, so every sum is exact
// whatever its order and the two must agree bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/BitCast.h"
#include "engine/math/Mathf.h"
#include "game/sim/stats/CreatureModifierSet.h"
#include "game/sim/stats/CreatureStatsTable.h"
#include "tests/support/SimTestOwner.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using S = CreatureStats;
using Flags = StatModifierFlags;
using Stats = StatModifiersManager<S>;
using engine::Mathf;
using test::TestOwner;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Every number here is a multiple of one sixteenth, such as 0.375 = 6/16, which a float holds
// exactly. A value like 0.1 would make sums depend on their order and break the comparison by
// bits.
CreatureStatsTuning Tuning() {
    CreatureStatsTuning t;
    t.gm_playerCtrl_baseAcceleration_f = 2.5f;
    t.gm_playerCtrl_maxSpeed_f = 6;
    t.gm_playerCtrl_maxRotationSpeed_f = 180;
    t.gm_playerCtrl_minRotationSpeed_f = 90;
    t.gm_playerCtrl_fruitMass_f = 1;
    t.gm_playerCtrl_maxMass_f = 5000;
    t.gm_playerCtrl_instantSwallowMinSizeRatio_f = 2;
    t.gm_playerCtrl_baseBiteRepulsionBoost_f = 1.5f;
    t.gm_playerCtrl_baseBiteSpeedBoost_f = 0.5f;
    t.gm_playerCtrl_bittenLimitPercentage_d = 0.25;
    t.gm_playerCtrl_eatLimitPercentage_d = 0.5;
    t.gm_playerCtrl_eatGetLimitPercentage_d = 0.75;
    t.gm_playerCtrl_eatSwallowLimitPercentage_d = 0.125;
    t.gm_playerCtrl_biteOffPercentage_d = 0.0625;
    t.gm_playerCtrl_enemyBiteOffPercentage_d = 0.375;
    t.gm_playerCtrl_biteHitRestitution_f = 0.5f;
    t.gm_playerCtrl_borderHitRestitution_f = 0.75f;
    t.gm_playerCtrl_weakHitRestitution_f = 0.25f;
    t.gm_playerCtrl_opacitySmooth_f = 4;
    t.gm_playerCtrl_rotationSmooth_f = 2;
    return t;
}

// The test's own record of one modifier. The set is shared with the manager; time is what remains,
// counted down by Operate.
struct Live {
    std::shared_ptr<CreatureModifierSet> set;
    float time;
    Flags flag;
};

// The formula, written out again over whatever modifiers live.
class Reference {
public:
    // Holds references only, so both arguments must outlive it. From the manager it takes just the
    // base data, never a computed value, which keeps the check independent.
    Reference(const Stats& stats, const std::map<std::string, Live>& live) : stats_(stats), live_(live) {}

    // Works recursively: the immune, floor and cap stats are evaluated by the same formula. With
    // base 6, add 1, mulBuff 0.5 and mulDebuff -0.25 the result is 0.75 * (7 * 1.5) = 7.875 before
    // the limits. The links between stats must form no cycle, or the recursion would not end.
    float Value(S stat) const {
        const StatBaseData<S>& data = *stats_.GetStatBaseData(stat);
        const bool immune = data.immuneStat && IsStatSet(Value(*data.immuneStat));
        float adds = data.baseValue, buffs = 0, debuffs = 0;
        for (const auto& [id, modifier] : live_) {
            const StatModifier* part = modifier.set->Find(stat);
            if (part == nullptr) continue;
            // Immunity drops negative adds and all debuffs, but positive adds and buffs still
            // count.
            if (!immune || part->add > 0) adds += part->add;
            if (part->mulBuff > 0) buffs += part->mulBuff;
            if (part->mulDebuff < 0 && !immune) debuffs += part->mulDebuff;
        }
        float lo = data.minValue, hi = data.maxValue;
        // An unset floor or cap stat leaves the fixed limit alone. Immunity switches off the cap
        // stat but not the floor stat.
        if (data.minValueStat && IsStatSet(Value(*data.minValueStat))) {
            lo = Mathf::Max(lo, Value(*data.minValueStat) * data.baseValue);
        }
        if (data.maxValueStat && !immune && IsStatSet(Value(*data.maxValueStat))) {
            hi = Mathf::Min(hi, Value(*data.maxValueStat) * data.baseValue);
        }
        const float value = (1 + debuffs) * (adds * (1 + buffs));
        // The floor is applied last, so it wins when it lies above the cap.
        return Mathf::Max(Mathf::Min(value, hi), lo);
    }

private:
    const Stats& stats_;
    const std::map<std::string, Live>& live_;
};

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
std::uint32_t Bits(float value) { return base::BitCast<std::uint32_t>(value); }

class Scenario {
public:
    explicit Scenario(std::uint32_t seed) : random_(seed), stats_(CreatureStatsTable::Build(owner_, Tuning())) {}

    // Draws one of four operations and applies it to the manager and to live_ alike: 40% adds, 20%
    // removals, 25% time steps, 15% shake-offs by flag.
    void Operate() {
        const int kind = Pick(0, 99);
        if (kind < 40) {
            AddRandom();
        } else if (kind < 60) {
            const std::string id = RandomId();
            stats_->RemoveModifier(id);
            live_.erase(id);
        } else if (kind < 85) {
            // Steps of 0 to 0.5 in sixteenths. An infinite time stays infinite after the
            // subtraction, so such a modifier goes only by id or by flag.
            const float dt = static_cast<float>(Pick(0, 8)) / 16;
            stats_->Step(dt, 0);
            for (auto it = live_.begin(); it != live_.end();) {
                it->second.time -= dt;
                it = it->second.time <= 0 ? live_.erase(it) : std::next(it);
            }
        } else {
            const Flags flags[] = {Flags::debuff, Flags::buff, Flags::unblockable | Flags::debuff};
            const Flags shaken = flags[Pick(0, 2)];
            stats_->RemoveModifiers(shaken);
            // A request that includes unblockable ends nothing. Otherwise one shared bit is
            // enough, and the modifier is only marked with time 0: it still counts until the next
            // step, even one of length 0.
            if ((shaken & Flags::unblockable) != Flags::unblockable) {
                for (auto& [id, modifier] : live_) {
                    if (static_cast<int>(modifier.flag & shaken) != 0) modifier.time = 0;
                }
            }
        }
    }

    void RemoveAll() {
        for (const auto& [id, modifier] : live_) stats_->RemoveModifier(id);
        live_.clear();
    }

    // Every stat against the reference; false at the first that differs.
    bool Matches(std::string& where) const {
        const Reference reference(*stats_, live_);
        for (const S stat : stats_->RegisteredStats()) {
            const float value = stats_->GetStatChangedValue(stat);
            const float expected = reference.Value(stat);
            if (Bits(value) != Bits(expected)) {
                where = std::string(*base::EnumNamesOf<S>.NameOf(stat)) + ": " + std::to_string(value) +
                        " != " + std::to_string(expected);
                return false;
            }
        }
        return true;
    }

    const Stats& stats() const { return *stats_; }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    // Only twelve ids exist, so adds often meet an id that is present and removals one that is
    // absent.
    std::string RandomId() { return "modifier_" + std::to_string(Pick(0, 11)); }

    void AddRandom() {
        // The three immune stats that are not linked to their stats act only
        // at those stats' next recomputation, which no plain evaluation shows.
        static const std::vector<S> pool = [] {
            // Built once and shared by all runs; relies on the enum's values running from 0 to
            // kCreatureStatsCount - 1.
            std::vector<S> stats;
            for (int i = 0; i < kCreatureStatsCount; ++i) {
                const auto stat = static_cast<S>(i);
                if (stat != S::acceleration_immune && stat != S::maxSpeed_immune &&
                    stat != S::maxRotationSpeed_immune) {
                    stats.push_back(stat);
                }
            }
            return stats;
        }();
        auto set = std::make_shared<CreatureModifierSet>();
        // Adds lie in -4 to 4 and the multipliers in -1 to 1, so buffs below zero and debuffs
        // above zero turn up too, which the formula must ignore.
        for (int n = Pick(1, 4); n > 0; --n) {
            set->Set(pool[static_cast<std::size_t>(Pick(0, static_cast<int>(pool.size()) - 1))],
                     StatModifier(static_cast<float>(Pick(-32, 32)) / 8, static_cast<float>(Pick(-8, 8)) / 8,
                                  static_cast<float>(Pick(-8, 8)) / 8));
        }
        // One draw in 18 never times out; the others get 0 to 1 in sixteenths, and a time of 0
        // ends at the next step.
        const int timeKind = Pick(0, 17);
        const float time = timeKind == 0 ? kInf : static_cast<float>(timeKind - 1) / 16;
        const Flags flags[] = {Flags::unblockable, Flags::buff, Flags::debuff, Flags::unblockable | Flags::debuff};
        const Flags flag = flags[Pick(0, 3)];
        const std::string id = RandomId();
        stats_->AddModifier(id, set, time, flag);
        live_.emplace(id, Live{set, time, flag});  // a present id keeps its first entry
    }

    std::mt19937 random_;
    // Must come before stats_, which is built from it and has to be destroyed first.
    TestOwner owner_;
    std::unique_ptr<Stats> stats_;
    std::map<std::string, Live> live_;
};

TEST(StatModifiersManagerProperty, EveryStatFollowsTheLiveModifiersAndReturnsToItsStart) {
    TestOwner owner;
    const std::unique_ptr<Stats> untouched = CreatureStatsTable::Build(owner, Tuning());
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // The seed fixes the sequence for a given standard library; the results of
        // uniform_int_distribution may differ between libraries.
        Scenario run(seed);
        std::string where;
        for (int step = 0; step < 400; ++step) {
            run.Operate();
            ASSERT_TRUE(run.Matches(where)) << "seed " << seed << ", operation " << step << ", " << where;
        }
        run.RemoveAll();
        for (const S stat : untouched->RegisteredStats()) {
            EXPECT_EQ(Bits(run.stats().GetStatChangedValue(stat)), Bits(untouched->GetStatChangedValue(stat)))
                << "seed " << seed << ", " << *base::EnumNamesOf<S>.NameOf(stat);
        }
    }
}

}  // namespace
