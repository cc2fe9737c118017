// The creature's per-frame simulation work beside plain loops of the same
// rules over flat arrays, in the same run:
//  - 50 stat engines with the creature's 58 stats and 6 standing modifiers
//    each; every frame each engine steps and has one 3-stat set added and
//    removed (recomputing those stats twice), against the formula over
//    flat arrays of (stat, part);
//  - 50 ability slot managers with three slotted abilities, one button press
//    a frame, stepped every frame with the active-time and cooldown
//    notifications heard, against the same state machine over a struct.
// Both are stepped as their creature's simulate event steps them, without
// the event's own dispatch. The counters give the time per creature and
// frame and the heap allocations per frame in steady state (no modifier
// ends while measured).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "game/sim/abilities/AbilitiesManager.h"
#include "game/sim/abilities/AbilityBase.h"
#include "game/sim/abilities/AbilityEvents.h"
#include "game/sim/components/IComponentOwner.h"
#include "game/sim/stats/CreatureModifierSet.h"
#include "game/sim/stats/CreatureStatsTable.h"
#include "protocol/config/AbilitiesInfo.h"

namespace {

using namespace Vornak::Game::SinglePlayer;
using S = CreatureStats;
using Flags = StatModifierFlags;

constexpr int kCreatures = 50;
constexpr int kStats = kCreatureStatsCount;
// The stat step, the ability step and both flat loops take this same step in seconds, so each side
// advances by the same simulated time per frame.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The least an engine or manager needs from its creature. The benchmarks hold each one through a
// unique_ptr, so the reference handed to an engine or manager stays valid while the owners vector
// grows.
class BenchOwner final : public IComponentOwner {
public:
    SimulateEvent& OnSimulateEvent() override { return simulate; }
    CollisionEvent& OnCollisionEnter2DEvent() override { return collision; }
    std::int32_t TickCount() const override { return tick; }

    SimulateEvent simulate;
    CollisionEvent collision;
    // The creature's clock, moved from outside: AbilityFrame adds to it directly, and TickCount
    // gives it back.
    std::int32_t tick = 0;
};

void Report(benchmark::State& state, long allocations) {
    // At least one frame, so that the inverted rate below never divides by zero.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    bench::ReportAllocations(state, allocations);
    // A rate is count over time, and inverting it gives time over count. With 1000 frames in 0.05
    // s the count is 50000 creature frames, so the counter shows 1 microsecond.
    state.counters["per_creature"] =
        benchmark::Counter(frames * kCreatures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- stats ----

CreatureStatsTuning Tuning() {
    // Both stat benchmarks build their table from these numbers, so a change here moves the
    // engines and the flat loop together.
    CreatureStatsTuning t;
    t.gm_playerCtrl_baseAcceleration_f = 12;
    t.gm_playerCtrl_maxSpeed_f = 6;
    t.gm_playerCtrl_maxRotationSpeed_f = 360;
    t.gm_playerCtrl_minRotationSpeed_f = 90;
    t.gm_playerCtrl_fruitMass_f = 1;
    t.gm_playerCtrl_maxMass_f = 10000;
    t.gm_playerCtrl_instantSwallowMinSizeRatio_f = 2;
    t.gm_playerCtrl_opacitySmooth_f = 4;
    return t;
}

// Six standing modifiers as abilities and skins put them, and the set of the frame.
struct StandingModifier {
    const char* id;
    std::vector<std::pair<S, StatModifier>> parts;
    // Given to the engines only; the flat loop has no counterpart for it.
    Flags flag;
};
// Built on the first call and kept, so the returned reference stays valid. The first call happens
// during set-up, before allocations are counted.
const std::vector<StandingModifier>& Standing() {
    static const std::vector<StandingModifier> modifiers = {
        {"skin_passive_stat_modifier", {{S::maxSpeed, {0.5f, 0, 0}}, {S::acceleration, {0, 0.1f, 0}}}, Flags::buff},
        {"agility_passive_ability_modifier", {{S::maxRotationSpeed, {0, 0.25f, 0}}}, Flags::unblockable},
        {"spit_passive_ability_modifier", {{S::acceleration, {0, 0, -0.05f}}}, Flags::debuff},
        {"stalk_passive_ability_modifier",
         {{S::targetOpacity, {0, 0, -0.1f}}, {S::maxSpeed, {0, 0.05f, 0}}},
         Flags::unblockable},
        {"poison_effect_modifier", {{S::maxSpeed, {0, 0, -0.2f}}, {S::rotationSmooth, {0.1f, 0, 0}}}, Flags::debuff},
        {"herbivore_ability_modifier", {{S::fruitMass, {1, 0, 0}}, {S::maxMass, {0, 0.1f, 0}}}, Flags::buff},
    };
    return modifiers;
}
// Each stat appears once and there are no more than four entries: FlatStats::Modifier has room for
// four parts, and its Recompute uses only the first part that matches a stat.
const std::vector<std::pair<S, StatModifier>> kFrameSet = {
    {S::maxSpeed, {0, 0.5f, 0}}, {S::acceleration, {2, 0, 0}}, {S::directionControl, {-1, 0, 0}}};
// Up to 15 bytes: the string's own buffer holds it, so adding it does not allocate.
const std::string kFrameSetId = "frame_boost";

// One frame of every engine; the frame functions are kept out of line so
// that their instructions can be counted per call (callgrind).
[[gnu::noinline]] void StatFrame(const std::vector<std::unique_ptr<StatModifiersManager<S>>>& engines,
                                 const std::shared_ptr<CreatureModifierSet>& frameSet) {
    // Adding and removing within the same frame leaves each engine with its six standing modifiers
    // again, so every frame starts from the same set and the 5 seconds never run out.
    for (const auto& engine : engines) {
        engine->Step(kFrameTime, 0);
        engine->AddModifier(kFrameSetId, frameSet, 5.0f, Flags::buff);
        engine->RemoveModifier(kFrameSetId);
    }
}

void BM_StatEngines_50(benchmark::State& state) {
    std::vector<std::unique_ptr<BenchOwner>> owners;
    std::vector<std::unique_ptr<StatModifiersManager<S>>> engines;
    // One set is made here and shared by all the engines, so making it is not part of the measured
    // frames.
    const auto frameSet = std::make_shared<CreatureModifierSet>();
    for (const auto& [stat, part] : kFrameSet) frameSet->Add(stat, part);
    for (int i = 0; i < kCreatures; ++i) {
        owners.push_back(std::make_unique<BenchOwner>());
        engines.push_back(CreatureStatsTable::Build(*owners.back(), Tuning()));
        for (const StandingModifier& m : Standing()) {
            auto set = std::make_shared<CreatureModifierSet>();
            for (const auto& [stat, part] : m.parts) set->Add(stat, part);
            engines.back()->AddModifier(m.id, set, kInf, m.flag);
        }
    }
    StatFrame(engines, frameSet);  // the step's snapshot grows once
    // Started after the set-up and the warm-up frame, so that building the engines is not counted
    // as a cost per frame.
    const engine::testing::AllocationCounter count;
    for (auto _ : state) {
        StatFrame(engines, frameSet);
        // Using a result of the frame keeps the compiler from treating it as dead.
        benchmark::DoNotOptimize(engines.front()->GetStatChangedValue(S::maxSpeed));
    }
    Report(state, count.allocations());
}
BENCHMARK(BM_StatEngines_50);

// The same formula as a plain loop over flat arrays: the stats' base data
// and values indexed by stat, each modifier a short array of (stat, part).
struct FlatStats {
    // Slots 0 to 5 hold the six standing modifiers and slot 6 the set of the frame. Another
    // standing modifier needs another slot here and a new number in FlatStatFrame.
    static constexpr std::size_t kSlots = 7;
    struct Modifier {
        // Set writes here without a bounds check, so no modifier may have more than four parts.
        std::array<std::pair<int, StatModifier>, 4> parts{};
        std::size_t count = 0;
        float time = 0;
        bool live = false;
    };
    // Recompute reads other stats' entries in value for immunity and caps, so value must be filled
    // before the first Set.
    std::array<float, kStats> base{}, lo{}, hi{}, value{};
    // A negative index means none. The initial zeros are a real index, so these must be filled
    // with -1 before use: a parent of 0 left on stat 0 would make Recompute loop forever.
    std::array<int, kStats> capStat{}, immuneStat{}, parent{};
    std::array<Modifier, kSlots> modifiers{};

    // Recomputes the stat, then its parent, and so on up to a stat without one. The child goes
    // first, so a parent that reads it sees the new value. The parent links must not form a cycle.
    void Recompute(int stat) {
        for (int s = stat; s >= 0; s = parent[static_cast<std::size_t>(s)]) {
            const auto i = static_cast<std::size_t>(s);
            // Takes the immune stat's value as last stored; it is not recomputed here.
            const bool immune = immuneStat[i] >= 0 && IsStatSet(value[static_cast<std::size_t>(immuneStat[i])]);
            float adds = base[i], buffs = 0, debuffs = 0;
            for (const Modifier& modifier : modifiers) {
                if (!modifier.live) continue;
                for (std::size_t k = 0; k < modifier.count; ++k) {
                    if (modifier.parts[k].first != s) continue;
                    const StatModifier& part = modifier.parts[k].second;
                    // Immunity drops negative additions and keeps positive ones, just as it drops
                    // the debuff factor below but leaves the buffs.
                    if (!immune || part.add > 0) adds += part.add;
                    if (part.mulBuff > 0) buffs += part.mulBuff;
                    if (part.mulDebuff < 0 && !immune) debuffs += part.mulDebuff;
                    // One modifier gives at most one part to a stat, so the rest of its parts need
                    // no look.
                    break;
                }
            }
            float cap = hi[i];
            // The cap stat holds a factor of the base value, not an absolute limit: with a base of
            // 6 and a factor of 1.5 the cap is 9. It can only lower the stat's own maximum, and
            // immunity lifts it.
            if (capStat[i] >= 0 && !immune) {
                const float c = value[static_cast<std::size_t>(capStat[i])];
                if (IsStatSet(c)) cap = engine::Mathf::Min(cap, c * base[i]);
            }
            // Buffs are summed with each other, and so are debuffs, before the two are multiplied.
            // A base of 6 with an addition of 0.5, buffs of 0.05 and debuffs of -0.2 gives 0.8 *
            // (6.5 * 1.05) = 5.46.
            const float v = (1 + debuffs) * (adds * (1 + buffs));
            // The minimum is applied last, so it wins when a cap falls below it: a cap of 0.5 with
            // a minimum of 1 gives 1.
            value[i] = engine::Mathf::Max(engine::Mathf::Min(v, cap), lo[i]);
        }
    }
    void Set(std::size_t slot, const std::vector<std::pair<S, StatModifier>>& entries, float seconds) {
        Modifier& modifier = modifiers[slot];
        modifier.live = true;
        modifier.time = seconds;
        modifier.count = entries.size();
        for (std::size_t k = 0; k < entries.size(); ++k) {
            modifier.parts[k] = {static_cast<int>(entries[k].first), entries[k].second};
        }
        // Runs only once all parts are in place, since recomputing one stat can go on to a parent
        // that another part of the same modifier changes.
        for (const auto& [stat, part] : entries) Recompute(static_cast<int>(stat));
    }
    void Clear(std::size_t slot, const std::vector<std::pair<S, StatModifier>>& entries) {
        // Clearing the flag is enough, as Recompute skips slots that are not live and Set
        // overwrites the parts. The entries must be those given to Set, or a stat left out keeps
        // its old value.
        modifiers[slot].live = false;
        for (const auto& [stat, part] : entries) Recompute(static_cast<int>(stat));
    }
    void Step(float dt) {
        for (Modifier& modifier : modifiers) {
            // The standing modifiers have infinite time, and infinity minus the step is still
            // infinity.
            if (modifier.live) modifier.time -= dt;
        }
    }
};

[[gnu::noinline]] void FlatStatFrame(std::vector<FlatStats>& creatures) {
    for (FlatStats& flat : creatures) {
        flat.Step(kFrameTime);
        flat.Set(6, kFrameSet, 5.0f);
        flat.Clear(6, kFrameSet);
    }
}

void BM_Reference_FlatStats_50(benchmark::State& state) {
    BenchOwner owner;
    // The real table is built only to be read: the flat arrays copy its base data, so both sides
    // work on the same stats and limits.
    const auto table = CreatureStatsTable::Build(owner, Tuning());
    std::vector<FlatStats> creatures(kCreatures);
    for (FlatStats& flat : creatures) {
        flat.capStat.fill(-1);
        flat.immuneStat.fill(-1);
        flat.parent.fill(-1);
        for (const S stat : table->RegisteredStats()) {
            const StatBaseData<S>& data = *table->GetStatBaseData(stat);
            const auto i = static_cast<std::size_t>(stat);
            flat.base[i] = data.baseValue;
            flat.lo[i] = data.minValue;
            flat.hi[i] = data.maxValue;
            // Gives the cap and immune lookups real values to read before the Set calls below
            // start recomputing.
            flat.value[i] = table->GetStatChangedValue(stat);
            if (data.maxValueStat) flat.capStat[i] = static_cast<int>(*data.maxValueStat);
            if (data.immuneStat) flat.immuneStat[i] = static_cast<int>(*data.immuneStat);
            if (data.parentStat) flat.parent[i] = static_cast<int>(*data.parentStat);
        }
        // Comes after the whole table is copied, because each Set recomputes at once from the
        // base, limits and links.
        for (std::size_t m = 0; m < Standing().size(); ++m) flat.Set(m, Standing()[m].parts, kInf);
    }
    const engine::testing::AllocationCounter count;
    for (auto _ : state) {
        FlatStatFrame(creatures);
        benchmark::DoNotOptimize(creatures.front().value[static_cast<std::size_t>(S::maxSpeed)]);
    }
    Report(state, count.allocations());
}
BENCHMARK(BM_Reference_FlatStats_50);

// ---- abilities ----

using BenchManager = AbilitiesManager<BenchOwner, AbilityEvents>;
using Info = Vornak::Common::Config::AbilitiesInfo;
using AbilityID = Vornak::Common::Input::AbilityID;
using UpgradeID = Vornak::Common::Input::AbilityUpgradeID;

// An ability of the class tree as it stands: hooks that accept and do nothing.
class PlainAbility final : public AbilityBase<BenchOwner, AbilityEvents> {
public:
    using AbilityBase::AbilityBase;

protected:
    bool OnActivate(engine::Vector2, int, bool) override { return true; }
    bool OnDeactivate() override { return true; }
};

// Active ms, cooldown ms, inner cooldown ms, charges of the three slotted abilities.
struct Row {
    AbilityID id;
    int active, cooldown, inner, charges;
};
// The order matters: FlatManager puts row i in slot i, and the pressed button is a slot number.
// Agility, with two charges, is the only row that can reach the inner cooldown.
constexpr Row kRows[] = {{AbilityID::lunge, 400, 4000, 0, 1},
                         {AbilityID::agility, 700, 6000, 900, 2},
                         {AbilityID::sprint, 3000, 9000, 0, 1}};
// Whole milliseconds for the clock that measures active time, while cooldowns run on kFrameTime.
// In FlatManager, 400 ms of activity ends 25 frames after the press, and a 4000 ms cooldown takes
// about 240 steps.
constexpr int kTickPerFrame = 16;

void SetTable() {
    Info::CommonAbilitiesData table;
    for (const Row& row : kRows) {
        Info::AbilityData data;
        // The upgrades must exist before Add is called through them below.
        data.upgrades.emplace();
        Info::UpgradeData upgrade;
        upgrade.activeTimeMs = row.active;
        upgrade.cooldownTimeMs = row.cooldown;
        upgrade.innerCooldownTimeMs = row.inner;
        upgrade.charges = row.charges;
        data.upgrades->Add(UpgradeID::none, upgrade);
        table.data.Add(row.id, data);
    }
    Info::SetAbilitiesData(std::move(table));
}

// Each creature's clock moves, the pressed button's slot activates, the abilities step.
[[gnu::noinline]] void AbilityFrame(const std::vector<std::unique_ptr<BenchOwner>>& owners,
                                    const std::vector<std::unique_ptr<BenchManager>>& managers, int pressed) {
    for (std::size_t i = 0; i < managers.size(); ++i) {
        // The clock moves before the press, so that an activation and the step after it see the
        // same tick.
        owners[i]->tick += kTickPerFrame;
        managers[i]->ActivateAbility(pressed, {0, 1}, true);
        managers[i]->OnSimulate(kFrameTime, 0);
    }
}

void BM_AbilityManagers_50(benchmark::State& state) {
    SetTable();
    std::vector<std::unique_ptr<BenchOwner>> owners;
    std::vector<std::unique_ptr<BenchManager>> managers;
    long heard = 0;
    for (int i = 0; i < kCreatures; ++i) {
        owners.push_back(std::make_unique<BenchOwner>());
        managers.push_back(std::make_unique<BenchManager>(*owners.back(), 3, base::Dictionary<AbilityID, int>(), 3,
                                                          [] { return true; }));
        BenchManager& manager = *managers.back();
        for (const Row& row : kRows) {
            manager.AssignSlot(manager.NextEmptySlot(), row.id, UpgradeID::none,
                               std::make_shared<PlainAbility>(row.id, UpgradeID::none, manager, *owners.back()));
        }
        manager.OnAbilityActiveTimeChanged.Add([&heard](std::uint8_t, AbilityID, UpgradeID, float, int) { ++heard; });
        manager.OnAbilityCooldownTimeChanged.Add(
            [&heard](std::uint8_t, AbilityID, UpgradeID, float, bool) { ++heard; });
    }
    std::int64_t frame = 0;
    const engine::testing::AllocationCounter count;
    // The buttons take turns 0, 1, 2, so each slot is pressed every third frame, whether or not it
    // can activate then.
    for (auto _ : state) AbilityFrame(owners, managers, static_cast<int>(frame++ % 3));
    benchmark::DoNotOptimize(heard);
    Report(state, count.allocations());
}
BENCHMARK(BM_AbilityManagers_50);

// The same state machine over plain structs, calling the same (empty) hooks
// of an ability object and counting where the manager notifies.
struct Hooks {
    virtual ~Hooks() = default;
    virtual bool OnActivate() { return true; }
    virtual bool OnDeactivate() { return true; }
    virtual void OnOtherActivate() {}
    virtual void OnOtherDeactivate() {}
    virtual void OnUpdate() {}
    virtual void OnCooldownUpdate() {}
    virtual void OnCooldownStart() {}
    virtual void OnCooldownOver() {}
};
struct FlatAbility {
    int active, cooldown, inner, fullCharges, charges;
    std::unique_ptr<Hooks> hooks = std::make_unique<Hooks>();
    // While this stays 0 in every slot, the combined flags stay 0 too and block nothing; the test
    // in Activate still runs.
    std::int64_t declared = 0;  // free
    // innerCooling matters only together with cooling, where it marks a cooldown that a press may
    // cut short. flagged says whether the ability's declared bits count in the manager's flags.
    bool activated = false, cooling = false, innerCooling = false, flagged = false;
    float timer = 0;
    std::int32_t start = 0;
};
struct FlatManager {
    std::array<FlatAbility, 3> slots;
    std::int32_t tick = 0;
    long heard = 0;
    bool canUse = true;
    std::int64_t flags = 0;

    void Recalculate() {
        // Rebuilt from zero rather than by removing bits, since two flagged abilities may declare
        // the same bit.
        flags = 0;
        for (const FlatAbility& a : slots) {
            if (a.flagged) flags |= a.declared;
        }
    }
    void Activate(std::size_t slot) {
        if (!canUse) return;
        FlatAbility& a = slots[slot];
        // As a 64-bit value this has bits 31 to 63 set, so any flag in that range blocks every
        // slot, whatever the slot declares.
        constexpr std::int64_t kBlockEverything = -2147483648LL;
        // An active ability and one in its full cooldown refuse the press; one in its inner
        // cooldown accepts it.
        if (a.activated || (a.cooling && !a.innerCooling) || (flags & (a.declared | kBlockEverything)) != 0) return;
        // Asked before anything changes, so a refusal leaves the slot as it was.
        if (!a.hooks->OnActivate()) return;
        a.activated = true;
        // A press during the inner cooldown ends it here. If cooling stayed set, Step would go on
        // counting the cooldown and never reach the active branch.
        if (a.cooling) {
            a.cooling = false;
            a.hooks->OnCooldownOver();
        }
        a.innerCooling = false;
        // An ability with a single charge does not spend it; its full cooldown alone limits it.
        if (a.fullCharges > 1 && a.charges > 0) --a.charges;
        a.flagged = true;
        a.start = tick;
        Recalculate();
        for (FlatAbility& other : slots) {
            if (&other != &a) other.hooks->OnOtherActivate();
        }
        ++heard;
    }
    void Step(float dt) {
        for (FlatAbility& a : slots) {
            // A slot takes only one branch per step, so an ability that ends in this step starts
            // counting its cooldown in the next.
            if (a.cooling) {
                a.timer -= dt * 1000.0f;
                if (a.timer > 0) {
                    a.hooks->OnCooldownUpdate();
                } else {
                    a.cooling = false;
                    a.hooks->OnCooldownOver();
                    a.innerCooling = false;
                    // Either cooldown refills all charges when it runs out. With two charges, the
                    // first use leaves 1 and starts the inner cooldown; a second press during it
                    // leaves 0, and the full cooldown follows.
                    a.charges = a.fullCharges;
                }
            } else if (a.activated) {
                a.hooks->OnUpdate();
                // The unsigned subtraction gives the right distance even across a wrapped counter:
                // from 2147483640 to -2147483640 is 16.
                const auto elapsed =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) - static_cast<std::uint32_t>(a.start));
                // The hook is asked only once the time is up. If it refuses, the ability stays
                // active and is asked again on the next step.
                if (elapsed >= a.active && a.hooks->OnDeactivate()) {
                    a.activated = false;
                    // Decided before the timer is set, because it selects which of the two
                    // durations the timer gets.
                    a.innerCooling = a.fullCharges >= 2 && a.charges > 0;
                    a.cooling = true;
                    a.timer = static_cast<float>(a.innerCooling ? a.inner : a.cooldown);
                    a.hooks->OnCooldownStart();
                    // Must come before Recalculate, which would otherwise count this ability's
                    // bits again.
                    a.flagged = false;
                    Recalculate();
                    for (FlatAbility& other : slots) {
                        if (&other != &a) other.hooks->OnOtherDeactivate();
                    }
                    ++heard;
                }
            }
        }
    }
};

[[gnu::noinline]] void FlatAbilityFrame(std::vector<FlatManager>& managers, std::size_t pressed) {
    for (FlatManager& manager : managers) {
        manager.tick += kTickPerFrame;
        manager.Activate(pressed);
        manager.Step(kFrameTime);
    }
}

void BM_Reference_FlatAbilities_50(benchmark::State& state) {
    // The hook objects are allocated here with their slots, before the counting starts.
    std::vector<FlatManager> managers(kCreatures);
    for (FlatManager& manager : managers) {
        for (std::size_t i = 0; i < 3; ++i) {
            const Row& row = kRows[i];
            FlatAbility& ability = manager.slots[i];
            ability.active = row.active;
            ability.cooldown = row.cooldown;
            ability.inner = row.inner;
            ability.fullCharges = row.charges;
            // Every slot starts with full charges, ready for its first press.
            ability.charges = row.charges;
        }
    }
    std::int64_t frame = 0;
    const engine::testing::AllocationCounter count;
    for (auto _ : state) {
        FlatAbilityFrame(managers, static_cast<std::size_t>(frame++ % 3));
        benchmark::DoNotOptimize(managers.front().heard);
    }
    Report(state, count.allocations());
}
BENCHMARK(BM_Reference_FlatAbilities_50);

}  // namespace

BENCHMARK_MAIN();
