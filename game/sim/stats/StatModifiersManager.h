#pragma once
// A creature's stat engine: registered stats with their base data, their
// current values, and named timed modifiers. Every change of a modifier or
// a base recomputes the stats it touches:
//
//   value = (1 + debuffs) x (adds x (1 + buffs)), then the cap, then the floor
//
// in 32-bit floats in that order: adds summed onto the base, buffs only above
// 0, debuffs only below 0, the sums in the insertion order of the modifiers.
// A stat whose immune stat is set drops debuffs, adds at or below 0 and its
// cap stat. A cap (floor) stat that is set caps (floors) at its value times
// the base, within the fixed cap (floor); the floor wins where they cross. A
// stat registered after a stat it is linked to (as that one's cap, floor or
// immune stat, in that order of preference) becomes that stat's parent: a
// recomputation of the child goes on to the parent. An unlinked stat keeps
// its unclamped base until first recomputed.
//
// Stepped once a frame by the owner's simulate event once initialised: each
// modifier's time goes down by the frame time, walking a snapshot of the ids
// taken at the step's start (callbacks may add and remove modifiers; ids gone
// when reached are skipped); a modifier whose time reaches 0 calls its ended
// callback while still present and is then removed, the others call their
// update callback. An id counts once: adding a present id changes nothing.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Dictionary.h"
#include "base/Exceptions.h"
#include "engine/math/Mathf.h"
#include "game/sim/components/ComponentBase.h"
#include "game/sim/stats/NearEquality.h"
#include "game/sim/stats/StatBaseData.h"
#include "game/sim/stats/StatModifier.h"
#include "game/sim/stats/StatModifierData.h"

namespace Vornak::Game::SinglePlayer {

template <class T>
class StatModifiersManager final : public ComponentBase {
public:
    using Set = StatModifierSet<T>;
    using BaseData = StatBaseData<T>;
    using ModifierData = StatModifierData<T>;

    // Registers the given stats in the map's order.
    StatModifiersManager(IComponentOwner& owner, const base::Dictionary<T, BaseData>& stats)
        : ComponentBase(owner) {
        for (const auto& [stat, data] : stats) AddStat(stat, data);
    }
    ~StatModifiersManager() override {
        if (IsInitialized()) OnDestroy();
    }

    // Registers a stat (a registered one: base::DuplicateKeyException) at its
    // unclamped base, then links it to the first present of its cap, floor and
    // immune stats; a registered linked stat is recomputed, and with it this one.
    void AddStat(T stat, const BaseData& baseData) {
        _statsBase.Add(stat, baseData);
        _statsChanged.Set(stat, baseData.baseValue);
        const std::optional<T>& link = baseData.maxValueStat   ? baseData.maxValueStat
                                       : baseData.minValueStat ? baseData.minValueStat
                                                               : baseData.immuneStat;
        if (link) SetStatParentStat(*link, stat);
    }

    // These three ignore a stat that is not registered.
    void SetStatParentStat(T stat, T parentStat) {
        if (BaseData* data = _statsBase.Find(stat)) {
            data->parentStat = parentStat;
            ApplyModifiers(stat);
        }
    }
    void SetStatBaseValue(T stat, float value) {
        if (BaseData* data = _statsBase.Find(stat)) {
            data->baseValue = value;
            ApplyModifiers(stat);
        }
    }
    void SetStatMinValue(T stat, float value) {
        if (BaseData* data = _statsBase.Find(stat)) {
            data->minValue = value;
            ApplyModifiers(stat);
        }
    }

    // A stat never registered: base::KeyNotFoundException.
    float GetStatChangedValue(T stat) const { return _statsChanged.At(stat); }
    // The registered stats in registration order.
    const base::Dictionary<T, BaseData>& StatsBase() const { return _statsBase; }

    // Nothing when the id is present (the present modifier keeps its time and
    // set); otherwise stores it and recomputes each stat of its set in the
    // set's order.
    void AddModifier(const std::string& modifierId, std::shared_ptr<Set> modifier, float time,
                     StatModifierFlags modifierFlag, std::function<void()> onEndedCallback = {},
                     std::function<void()> onUpdateCallback = {}) {
        if (_modifiers.ContainsKey(modifierId)) return;
        ModifierData data;
        data.modifier = std::move(modifier);
        data.flag = modifierFlag;
        data.time = time;
        data.onUpdateCallback = std::move(onUpdateCallback);
        data.onEndedCallback = std::move(onEndedCallback);
        const std::shared_ptr<Set> set = data.modifier;
        _modifiers.Add(modifierId, std::move(data));
        if (set) ApplySet(*set);
    }

    // Absent ids are ignored.
    void RemoveModifier(const std::string& modifierId) {
        ModifierData removed;
        if (!_modifiers.Remove(modifierId, removed)) return;
        if (removed.modifier) ApplySet(*removed.modifier);
    }

    bool ContainsModifier(const std::string& modifierId) const {
        return _modifiers.ContainsKey(modifierId);
    }
    // The stored record, valid until the modifiers change; nullptr when absent.
    const ModifierData* GetModifierData(const std::string& modifierId) const {
        return _modifiers.Find(modifierId);
    }

    // Ends at the next step every modifier whose flag shares a bit with
    // `flags`, unless `flags` holds unblockable (then nothing happens).
    void RemoveModifiers(StatModifierFlags flags) {
        if ((flags & StatModifierFlags::unblockable) == StatModifierFlags::unblockable) return;
        for (auto& [id, data] : _modifiers) {
            if (static_cast<std::int32_t>(data.flag & flags) != 0) data.time = 0.0f;
        }
    }

    // `alignedTimestamp` is not used.
    void Step(float dt, std::int32_t /*alignedTimestamp*/) {
        // The snapshot's strings are kept from step to step (no allocation
        // once grown); a step run from a callback takes a fresh buffer.
        std::vector<std::string> ids = std::move(_stepIds);
        std::size_t count = 0;
        for (const auto& [id, data] : _modifiers) {
            if (count == ids.size()) {
                ids.push_back(id);
            } else {
                ids[count] = id;
            }
            ++count;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& id = ids[i];
            ModifierData* data = _modifiers.Find(id);
            if (data == nullptr) continue;
            data->time -= dt;
            if (data->time <= 0.0f) {
                if (data->onEndedCallback) {
                    // A copy: the callback may remove its own modifier.
                    const std::function<void()> ended = data->onEndedCallback;
                    ended();
                }
                RemoveModifier(id);
            } else if (data->onUpdateCallback) {
                const std::function<void()> update = data->onUpdateCallback;
                update();
            }
        }
        if (ids.capacity() >= _stepIds.capacity()) _stepIds = std::move(ids);
    }

    // Set builders; they change only `target`. A stat passes the child filter
    // when `childStats` is set, when it is not registered, or when it has no
    // parent. `origin` (for multiplying) and `from` only supply the stats.

    // Each selected part of target's entry (which must exist) of every
    // passing stat of `origin` is multiplied by `multiplier`.
    void MultiplyStats(const Set& origin, Set& target, float multiplier, bool multiplyChildStats,
                       bool multiplyAddModifiers, bool multiplyMulBuffModifiers,
                       bool multiplyMulDebuffModifiers) const {
        for (const auto& [stat, unused] : origin) {
            if (!PassesChildFilter(stat, multiplyChildStats)) continue;
            StatModifier& entry = target.At(stat);
            if (multiplyAddModifiers) entry.add *= multiplier;
            if (multiplyMulBuffModifiers) entry.mulBuff *= multiplier;
            if (multiplyMulDebuffModifiers) entry.mulDebuff *= multiplier;
        }
    }

    // target = stat1, then stat2's entries added: a stat in both gets the
    // selected parts summed (the others keep stat1's), the rest come whole.
    void CombineStats(const Set& stat1, const Set& stat2, Set& target, bool combineAddModifiers,
                      bool combineMulBuffModifiers, bool combineMulDebuffModifiers) const {
        target.Clear();
        for (const auto& [stat, modifier] : stat1) target.Add(stat, modifier);
        for (const auto& [stat, modifier] : stat2) {
            if (StatModifier* entry = target.Find(stat)) {
                if (combineAddModifiers) entry->add = entry->add + modifier.add;
                if (combineMulBuffModifiers) entry->mulBuff = entry->mulBuff + modifier.mulBuff;
                if (combineMulDebuffModifiers)
                    entry->mulDebuff = entry->mulDebuff + modifier.mulDebuff;
            } else {
                target.Add(stat, modifier);
            }
        }
    }

    // t clamped to [0, 1]; each selected part of target's entry of every
    // passing stat of `from` becomes from + t x (to - from) (`to` and `target`
    // must hold the stat).
    void LerpStats(const Set& from, const Set& to, Set& target, float t, bool lerpChildStats,
                   bool lerpAddModifiers, bool lerpMulBuffModifiers,
                   bool lerpMulDebuffModifiers) const {
        t = engine::Mathf::Clamp01(t);
        for (const auto& [stat, start] : from) {
            if (!PassesChildFilter(stat, lerpChildStats)) continue;
            const StatModifier& end = to.At(stat);
            StatModifier& entry = target.At(stat);
            if (lerpAddModifiers) entry.add = start.add + t * (end.add - start.add);
            if (lerpMulBuffModifiers)
                entry.mulBuff = start.mulBuff + t * (end.mulBuff - start.mulBuff);
            if (lerpMulDebuffModifiers)
                entry.mulDebuff = start.mulDebuff + t * (end.mulDebuff - start.mulDebuff);
        }
    }

protected:
    void OnInitialize() override {
        Owner().OnSimulateEvent().Add(this, &StatModifiersManager::Step);
    }
    void OnDestroy() override {
        Owner().OnSimulateEvent().Remove(this, &StatModifiersManager::Step);
    }

private:
    bool PassesChildFilter(T stat, bool childStats) const {
        if (childStats) return true;
        const BaseData* data = _statsBase.Find(stat);
        return data == nullptr || !data->parentStat;
    }

    void ApplySet(const Set& set) {
        for (const auto& [stat, unused] : set) ApplyModifiers(stat);
    }

    // Recomputes the stat and then its chain of parents. Links only point to
    // later registrations, so the chain ends; the bound keeps a cycle made
    // by hand from looping.
    void ApplyModifiers(T stat) {
        std::optional<T> current = stat;
        for (std::size_t left = _statsBase.Count(); current && left > 0; --left) {
            const BaseData& data = _statsBase.At(*current);
            const float base = data.baseValue;
            float addSum = base;
            float buffSum = 0.0f;
            float debuffSum = 0.0f;
            const bool immune = data.immuneStat && IsStatSet(_statsChanged.At(*data.immuneStat));
            for (const auto& [id, modifier] : _modifiers) {
                if (!modifier.modifier) continue;
                const StatModifier* part = modifier.modifier->Find(*current);
                if (part == nullptr) continue;
                if (!immune || part->add > 0.0f) addSum += part->add;
                if (part->mulBuff > 0.0f) buffSum += part->mulBuff;
                if (part->mulDebuff < 0.0f && !immune) debuffSum += part->mulDebuff;
            }
            float lo = data.minValue;
            if (data.minValueStat) {
                const float m = _statsChanged.At(*data.minValueStat);
                if (IsStatSet(m)) lo = engine::Mathf::Max(data.minValue, m * base);
            }
            float hi = data.maxValue;
            if (data.maxValueStat && !immune) {
                const float c = _statsChanged.At(*data.maxValueStat);
                if (IsStatSet(c)) hi = engine::Mathf::Min(data.maxValue, c * base);
            }
            float value = (1.0f + debuffSum) * (addSum * (1.0f + buffSum));
            value = engine::Mathf::Min(value, hi);
            value = engine::Mathf::Max(value, lo);
            _statsChanged.At(*current) = value;
            current = data.parentStat;
        }
    }

    base::Dictionary<T, BaseData> _statsBase;
    base::Dictionary<T, float> _statsChanged;
    base::Dictionary<std::string, ModifierData> _modifiers;
    std::vector<std::string> _stepIds;
};

}  // namespace Vornak::Game::SinglePlayer
