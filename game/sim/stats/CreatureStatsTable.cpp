/*
 * Turns a set of tuning values into the registrations of a creature's stats and applies the tuning
 * to the running engine. Registered makes the map that the engine's constructor walks,
 * RegisterLate adds the last five stats to that engine, and ApplyTuning then sets bases and one
 * floor, which recomputes and so clamps the stats it names. The order matters: the engine ignores
 * setters for stats it does not hold yet, and links a stat only to one already registered.
 */
#include "game/sim/stats/CreatureStatsTable.h"

#include <limits>
#include <optional>

namespace Vornak::Game::SinglePlayer {

namespace {

using S = CreatureStats;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The floor of maxRotationSpeed until the tuned one is set.
constexpr float kMinRotationSpeedUntilSet = 1.0f;

// Passes no floor stat, so every floor in this table is a fixed number; only caps can scale with
// the base.
StatBaseData<S> Data(float base, float min, float max, std::optional<S> maxStat = std::nullopt,
                     std::optional<S> immuneStat = std::nullopt) {
    return StatBaseData<S>(base, min, max, std::nullopt, maxStat, immuneStat);
}

float F(double value) { return static_cast<float>(value); }

}  // namespace

// The 53 entries here and the five of RegisterLate make up all 58 stats.
CreatureStatsTable::Table CreatureStatsTable::Registered(const CreatureStatsTuning& t) {
    Table table(53);
    const auto add = [&](S stat, StatBaseData<S> data) { table.Add(stat, data); };
    // Cap and immune stats have to precede the stats that name them. Registering acceleration
    // recomputes acceleration_max and then acceleration itself, which looks up acceleration_immune
    // and throws base::KeyNotFoundException if that is not registered.
    add(S::acceleration_max, Data(0, -kInf, kInf));
    add(S::maxSpeed_max, Data(0, -kInf, kInf));
    add(S::maxRotationSpeed_max, Data(0, -kInf, kInf));
    add(S::opacity_max, Data(1, 0, 1));
    add(S::acceleration_immune, Data(0, -kInf, kInf));
    add(S::maxSpeed_immune, Data(0, -kInf, kInf));
    add(S::maxRotationSpeed_immune, Data(0, -kInf, kInf));
    add(S::abilitiesControl_immune, Data(0, -kInf, kInf));
    add(S::directionControl_immune, Data(0, -kInf, kInf));
    add(S::freeze_immune, Data(0, -kInf, kInf));
    add(S::fear_immune, Data(0, -kInf, kInf));
    // Only the first link present is made, here the one from acceleration_max. A change to
    // acceleration_immune alone therefore shows in acceleration at its next recomputation, not at
    // once.
    add(S::acceleration,
        Data(t.gm_playerCtrl_baseAcceleration_f, 0.1f, kInf, S::acceleration_max, S::acceleration_immune));
    add(S::maxSpeed, Data(t.gm_playerCtrl_maxSpeed_f, 0.1f, kInf, S::maxSpeed_max, S::maxSpeed_immune));
    add(S::maxRotationSpeed, Data(t.gm_playerCtrl_maxRotationSpeed_f, kMinRotationSpeedUntilSet, kInf,
                                  S::maxRotationSpeed_max, S::maxRotationSpeed_immune));
    // With no cap stat, the immune stat becomes the link, so setting abilitiesControl_immune
    // recomputes this stat at once. A mulDebuff of -1 takes the value from 1 to 0, and immunity
    // brings it back to 1.
    add(S::abilitiesControl, Data(1, 0, 1, std::nullopt, S::abilitiesControl_immune));
    add(S::directionControl, Data(1, 0, 1, std::nullopt, S::directionControl_immune));
    add(S::biteAbility, Data(1, 0, 1));
    add(S::fruitGatherAbility, Data(1, 0, 1));
    // From a base of 0, multipliers alone change nothing, since (1 + debuffs) x (0 x (1 + buffs))
    // stays 0; switching such a stat on takes an add, and two adds of 1 still give 1.
    add(S::autoBite, Data(0, 0, 1));
    add(S::fruitMass, Data(t.gm_playerCtrl_fruitMass_f, 0, kInf));
    add(S::invincibility, Data(0, 0, 1));
    add(S::frenziness, Data(0, 0, 1));
    add(S::heaviness, Data(0, 0, 1));
    add(S::maxMass, Data(t.gm_playerCtrl_maxMass_f, 0.1f, kInf));
    add(S::directionReverse, Data(0, 0, 1));
    add(S::instantSwallowMinSizeRatio, Data(t.gm_playerCtrl_instantSwallowMinSizeRatio_f, 0.1f, kInf));
    add(S::biteSpeedBoost, Data(t.gm_playerCtrl_baseBiteSpeedBoost_f, 0, kInf));
    add(S::biteRepulsionBoost, Data(t.gm_playerCtrl_baseBiteRepulsionBoost_f, 0, kInf));
    add(S::bittenLimitPercentage, Data(F(t.gm_playerCtrl_bittenLimitPercentage_d), 0, kInf));
    add(S::eatLimitPercentage, Data(F(t.gm_playerCtrl_eatLimitPercentage_d), 0, kInf));
    add(S::eatGetLimitPercentage, Data(F(t.gm_playerCtrl_eatGetLimitPercentage_d), 0, kInf));
    add(S::eatSwallowLimitPercentage, Data(F(t.gm_playerCtrl_eatSwallowLimitPercentage_d), 0, kInf));
    add(S::biteOffPercentage, Data(F(t.gm_playerCtrl_biteOffPercentage_d), 0, kInf));
    add(S::enemyBiteOffPercentage, Data(F(t.gm_playerCtrl_enemyBiteOffPercentage_d), 0, kInf));
    add(S::moveDirectionControl, Data(1, 0, 1));
    add(S::slowDownControl, Data(1, 0, 1));
    add(S::runForward, Data(0, 0, 1));
    add(S::runAbility, Data(1, 0, 1));
    add(S::rotateAbility, Data(1, 0, 1));
    // A tuned 0.2 is held as 0.2 after registration; the floor of 0.5 takes effect once a modifier
    // naming this stat comes or goes.
    add(S::opacitySmooth, Data(t.gm_playerCtrl_opacitySmooth_f, 0.5f, kInf));
    add(S::rotationSmooth, Data(t.gm_playerCtrl_rotationSmooth_f, 0, kInf));
    add(S::targetOpacity, Data(1, 0, 1));
    add(S::burrowCooldown, Data(0, 0, kInf));
    add(S::burrowInnerCooldown, Data(0, 0, kInf));
    add(S::flyCooldown, Data(0, 0, kInf));
    add(S::flyInnerCooldown, Data(0, 0, kInf));
    add(S::stalkCooldown, Data(0, 0, kInf));
    add(S::stalkInnerCooldown, Data(0, 0, kInf));
    add(S::leapCooldown, Data(0, 0, kInf));
    add(S::leapInnerCooldown, Data(0, 0, kInf));
    add(S::botFruitGatherAngleCone, Data(0, 0, 360));
    add(S::botProjectilesEvadeAngleCone, Data(0, 0, 360));
    add(S::botPursueAngleCone, Data(0, 0, 360));
    return table;
}

// Until this has run, reading one of these stats or adding a modifier that names one throws
// base::KeyNotFoundException. A second call on the same engine throws base::DuplicateKeyException.
void CreatureStatsTable::RegisterLate(Stats& stats, const CreatureStatsTuning& t) {
    stats.AddStat(S::biteHitRestitution, Data(t.gm_playerCtrl_biteHitRestitution_f, 0, kInf));
    stats.AddStat(S::borderHitRestitution, Data(t.gm_playerCtrl_borderHitRestitution_f, 0, kInf));
    stats.AddStat(S::weakHitRestitution, Data(t.gm_playerCtrl_weakHitRestitution_f, 0, kInf));
    stats.AddStat(S::treeEatBonusPercentage, Data(1, 0, kInf));
    stats.AddStat(S::crittersEatBonusPercentage, Data(1, 0, kInf));
}

// Each setter recomputes with the modifiers stored at that moment, so running this again with new
// tuning keeps active modifiers. It also brings in the fixed limits: a tuned maxMass of 0 is held
// as 0 after registration and becomes 0.1 here.
void CreatureStatsTable::ApplyTuning(Stats& stats, const CreatureStatsTuning& t) {
    stats.SetStatBaseValue(S::acceleration, t.gm_playerCtrl_baseAcceleration_f);
    stats.SetStatBaseValue(S::maxSpeed, t.gm_playerCtrl_maxSpeed_f);
    stats.SetStatBaseValue(S::maxRotationSpeed, t.gm_playerCtrl_maxRotationSpeed_f);
    // Replaces the provisional floor of 1. With a tuned base of 0.5 and a tuned floor of 0.2, the
    // line above still gives 1, and this one lets the value drop to 0.5.
    stats.SetStatMinValue(S::maxRotationSpeed, t.gm_playerCtrl_minRotationSpeed_f);
    stats.SetStatBaseValue(S::fruitMass, t.gm_playerCtrl_fruitMass_f);
    stats.SetStatBaseValue(S::maxMass, t.gm_playerCtrl_maxMass_f);
    stats.SetStatBaseValue(S::instantSwallowMinSizeRatio, t.gm_playerCtrl_instantSwallowMinSizeRatio_f);
    stats.SetStatBaseValue(S::biteSpeedBoost, t.gm_playerCtrl_baseBiteSpeedBoost_f);
    stats.SetStatBaseValue(S::biteRepulsionBoost, t.gm_playerCtrl_baseBiteRepulsionBoost_f);
    stats.SetStatBaseValue(S::bittenLimitPercentage, F(t.gm_playerCtrl_bittenLimitPercentage_d));
    stats.SetStatBaseValue(S::eatLimitPercentage, F(t.gm_playerCtrl_eatLimitPercentage_d));
    stats.SetStatBaseValue(S::eatGetLimitPercentage, F(t.gm_playerCtrl_eatGetLimitPercentage_d));
    stats.SetStatBaseValue(S::eatSwallowLimitPercentage, F(t.gm_playerCtrl_eatSwallowLimitPercentage_d));
    stats.SetStatBaseValue(S::biteOffPercentage, F(t.gm_playerCtrl_biteOffPercentage_d));
    stats.SetStatBaseValue(S::enemyBiteOffPercentage, F(t.gm_playerCtrl_enemyBiteOffPercentage_d));
}

// The caller owns the result and has to initialise it before modifier times run down, because only
// then does the engine subscribe to the owner's simulate event.
std::unique_ptr<CreatureStatsTable::Stats> CreatureStatsTable::Build(IComponentOwner& owner,
                                                                     const CreatureStatsTuning& tuning) {
    auto stats = std::make_unique<Stats>(owner, Registered(tuning));
    RegisterLate(*stats, tuning);
    ApplyTuning(*stats, tuning);
    return stats;
}

// The header declares this instantiation extern, so files that include it rely on the one made
// here.
template class StatModifiersManager<CreatureStats>;

}  // namespace Vornak::Game::SinglePlayer
