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
#include <span>
#include <string>
#include <type_traits>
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
    StatModifiersManager(IComponentOwner& owner, const base::Dictionary<T, BaseData>& stats) : ComponentBase(owner) {
        for (const auto& [stat, data] : stats) AddStat(stat, data);
    }
    ~StatModifiersManager() override {
        if (IsInitialized()) OnDestroy();
    }

    // Registers a stat at its unclamped base, then links it to the first
    // present of its cap, floor and immune stats; a registered linked stat is
    // recomputed, and with it this one. A registered stat is
    // base::DuplicateKeyException, one numbered outside [0, kMaxStatNumber)
    // base::ArgumentOutOfRangeException.
    void AddStat(T stat, const BaseData& baseData) {
        const std::size_t index = Index(stat);
        if (index >= kMaxStatNumber) throw base::ArgumentOutOfRangeException("stat");
        if (index >= _stats.size()) _stats.resize(index + 1);
        StatSlot& slot = _stats[index];
        if (slot.registered) throw base::DuplicateKeyException(StatText(stat));
        slot = StatSlot{true, baseData.baseValue, baseData};
        _registered.push_back(stat);
        const std::optional<T>& link = baseData.maxValueStat   ? baseData.maxValueStat
                                       : baseData.minValueStat ? baseData.minValueStat
                                                               : baseData.immuneStat;
        if (link) SetStatParentStat(*link, stat);
    }

    // These three ignore a stat that is not registered.
    void SetStatParentStat(T stat, T parentStat) {
        if (StatSlot* slot = FindStat(stat)) {
            slot->data.parentStat = parentStat;
            Recompute(stat);
        }
    }
    void SetStatBaseValue(T stat, float value) {
        if (StatSlot* slot = FindStat(stat)) {
            slot->data.baseValue = value;
            Recompute(stat);
        }
    }
    void SetStatMinValue(T stat, float value) {
        if (StatSlot* slot = FindStat(stat)) {
            slot->data.minValue = value;
            Recompute(stat);
        }
    }

    // A stat never registered: base::KeyNotFoundException.
    float GetStatChangedValue(T stat) const { return StatAt(stat).value; }
    // The registered stats in registration order, and their data (nullptr for others).
    std::span<const T> RegisteredStats() const { return _registered; }
    const BaseData* GetStatBaseData(T stat) const {
        const StatSlot* slot = FindStat(stat);
        return slot != nullptr ? &slot->data : nullptr;
    }

    // Nothing when the id is present (the present modifier keeps its time and
    // set); otherwise stores it and recomputes each stat of its set in the
    // set's order.
    void AddModifier(const std::string& modifierId, std::shared_ptr<Set> modifier, float time,
                     StatModifierFlags modifierFlag, std::function<void()> onEndedCallback = {},
                     std::function<void()> onUpdateCallback = {}) {
        // The stored record keeps the set alive while it is recomputed.
        const Set* const set = modifier.get();
        ModifierData data;
        data.modifier = std::move(modifier);
        data.flag = modifierFlag;
        data.time = time;
        data.onUpdateCallback = std::move(onUpdateCallback);
        data.onEndedCallback = std::move(onEndedCallback);
        if (!_modifiers.TryAdd(modifierId, StoredModifier{0, 0, false, std::move(data)})) return;
        _setsInOrderStale = true;
        if (set != nullptr) ApplySet(*set);
    }

    // Absent ids are ignored.
    void RemoveModifier(const std::string& modifierId) {
        StoredModifier removed;
        if (!_modifiers.Remove(modifierId, removed)) return;
        _setsInOrderStale = true;
        if (removed.data.modifier) ApplySet(*removed.data.modifier);
    }

    bool ContainsModifier(const std::string& modifierId) const { return _modifiers.ContainsKey(modifierId); }
    // The stored record, valid until the modifiers change; nullptr when absent.
    const ModifierData* GetModifierData(const std::string& modifierId) const {
        const StoredModifier* stored = _modifiers.Find(modifierId);
        return stored != nullptr ? &stored->data : nullptr;
    }

    // Ends at the next step every modifier whose flag shares a bit with
    // `flags`, unless `flags` holds unblockable (then nothing happens).
    void RemoveModifiers(StatModifierFlags flags) {
        if ((flags & StatModifierFlags::unblockable) == StatModifierFlags::unblockable) return;
        for (auto& [id, stored] : _modifiers) {
            if (static_cast<std::int32_t>(stored.data.flag & flags) != 0) stored.data.time = 0.0f;
        }
    }

    // `alignedTimestamp` is not used.
    void Step(float dt, std::int32_t /*alignedTimestamp*/) {
        // Until a modifier ends or has a callback nothing can change the
        // modifiers, so they are walked in place; from that one on, the ids
        // left are copied and walked as the snapshot.
        auto it = _modifiers.begin();
        for (; it != _modifiers.end(); ++it) {
            ModifierData& data = it->second.data;
            data.time -= dt;
            if (data.time <= 0.0f || data.onUpdateCallback) break;
        }
        if (it == _modifiers.end()) return;
        // The snapshot's strings are kept from step to step (no allocation
        // once grown); a step run from a callback takes a fresh buffer.
        std::vector<std::string> ids = std::move(_stepIds);
        std::size_t count = 0;
        for (; it != _modifiers.end(); ++it) {
            if (count == ids.size()) {
                ids.push_back(it->first);
            } else {
                ids[count] = it->first;
            }
            ++count;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& id = ids[i];
            StoredModifier* stored = _modifiers.Find(id);
            if (stored == nullptr) continue;
            ModifierData* const data = &stored->data;
            if (i > 0) data->time -= dt;  // the first one's time went down in place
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
                if (combineMulDebuffModifiers) entry->mulDebuff = entry->mulDebuff + modifier.mulDebuff;
            } else {
                target.Add(stat, modifier);
            }
        }
    }

    // t clamped to [0, 1]; each selected part of target's entry of every
    // passing stat of `from` becomes from + t x (to - from) (`to` and `target`
    // must hold the stat).
    void LerpStats(const Set& from, const Set& to, Set& target, float t, bool lerpChildStats, bool lerpAddModifiers,
                   bool lerpMulBuffModifiers, bool lerpMulDebuffModifiers) const {
        t = engine::Mathf::Clamp01(t);
        for (const auto& [stat, start] : from) {
            if (!PassesChildFilter(stat, lerpChildStats)) continue;
            const StatModifier& end = to.At(stat);
            StatModifier& entry = target.At(stat);
            if (lerpAddModifiers) entry.add = start.add + t * (end.add - start.add);
            if (lerpMulBuffModifiers) entry.mulBuff = start.mulBuff + t * (end.mulBuff - start.mulBuff);
            if (lerpMulDebuffModifiers) entry.mulDebuff = start.mulDebuff + t * (end.mulDebuff - start.mulDebuff);
        }
    }

protected:
    void OnInitialize() override { Owner().OnSimulateEvent().Add(this, &StatModifiersManager::Step); }
    void OnDestroy() override { Owner().OnSimulateEvent().Remove(this, &StatModifiersManager::Step); }

private:
    static constexpr std::size_t kMaxStatNumber = 4096;

    // A registered stat's data and current value, kept by the stat's number.
    struct StatSlot {
        bool registered = false;
        float value = 0.0f;
        BaseData data;
    };

    static std::size_t Index(T stat) {
        // A negative number converts to a huge index, which no slot has.
        return static_cast<std::size_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(stat));
    }
    static std::string StatText(T stat) {
        using base::ToDisplayString;
        if constexpr (base::HasEnumNames<T>) {
            if (const auto name = base::EnumNamesOf<T>.NameOf(stat)) return std::string(*name);
        }
        return ToDisplayString(stat);
    }
    StatSlot* FindStat(T stat) { return const_cast<StatSlot*>(std::as_const(*this).FindStat(stat)); }
    const StatSlot* FindStat(T stat) const {
        const std::size_t index = Index(stat);
        return index < _stats.size() && _stats[index].registered ? &_stats[index] : nullptr;
    }
    StatSlot& StatAt(T stat) { return const_cast<StatSlot&>(std::as_const(*this).StatAt(stat)); }
    const StatSlot& StatAt(T stat) const {
        if (const StatSlot* slot = FindStat(stat)) return *slot;
        throw base::KeyNotFoundException("The given key '" + StatText(stat) + "' was not present in the dictionary.");
    }

    bool PassesChildFilter(T stat, bool childStats) const {
        if (childStats) return true;
        const StatSlot* slot = FindStat(stat);
        return slot == nullptr || !slot->data.parentStat;
    }

    // A stored modifier, with the stats its set holds (numbers below 64) as
    // of the set's version, so that a recomputation skips the sets without
    // its stat (first: read with the set's pointer).
    struct StoredModifier {
        std::uint64_t setStats = 0;
        std::uint64_t setVersion = 0;
        bool setStatsKnown = false;
        ModifierData data;
    };

    // The stored modifiers that have a set, in their order, with what their
    // sets hold brought up to date: sets change only between calls, so once
    // per call that recomputes.
    void PrepareSets() {
        if (_setsInOrderStale) {
            _setsInOrder.clear();
            for (auto& [id, stored] : _modifiers) {
                if (stored.data.modifier) _setsInOrder.push_back(&stored);
            }
            _setsInOrderStale = false;
        }
        for (StoredModifier* stored : _setsInOrder) {
            const Set& set = *stored->data.modifier;
            if (stored->setStatsKnown && stored->setVersion == set.Version()) continue;
            stored->setStats = 0;
            for (const auto& [stat, part] : set) {
                if (const std::size_t i = Index(stat); i < 64) stored->setStats |= std::uint64_t{1} << i;
            }
            stored->setVersion = set.Version();
            stored->setStatsKnown = true;
        }
    }

    void Recompute(T stat) {
        PrepareSets();
        ApplyModifiers(stat);
    }

    void ApplySet(const Set& set) {
        PrepareSets();
        for (const auto& [stat, unused] : set) ApplyModifiers(stat);
    }

    // Recomputes the stat and then its chain of parents (after PrepareSets). Links only point to
    // later registrations, so the chain ends; the bound keeps a cycle made
    // by hand from looping.
    void ApplyModifiers(T stat) {
        std::optional<T> current = stat;
        for (std::size_t left = _registered.size(); current && left > 0; --left) {
            StatSlot& slot = StatAt(*current);
            const BaseData& data = slot.data;
            const float base = data.baseValue;
            float addSum = base;
            float buffSum = 0.0f;
            float debuffSum = 0.0f;
            const bool immune = data.immuneStat && IsStatSet(StatAt(*data.immuneStat).value);
            const std::size_t index = Index(*current);
            const std::uint64_t bit = index < 64 ? std::uint64_t{1} << index : 0;
            for (const StoredModifier* stored : _setsInOrder) {
                if (bit != 0 && (stored->setStats & bit) == 0) continue;
                const StatModifier* part = stored->data.modifier->Find(*current);
                if (part == nullptr) continue;
                if (!immune || part->add > 0.0f) addSum += part->add;
                if (part->mulBuff > 0.0f) buffSum += part->mulBuff;
                if (part->mulDebuff < 0.0f && !immune) debuffSum += part->mulDebuff;
            }
            float lo = data.minValue;
            if (data.minValueStat) {
                const float m = StatAt(*data.minValueStat).value;
                if (IsStatSet(m)) lo = engine::Mathf::Max(data.minValue, m * base);
            }
            float hi = data.maxValue;
            if (data.maxValueStat && !immune) {
                const float c = StatAt(*data.maxValueStat).value;
                if (IsStatSet(c)) hi = engine::Mathf::Min(data.maxValue, c * base);
            }
            float value = (1.0f + debuffSum) * (addSum * (1.0f + buffSum));
            value = engine::Mathf::Min(value, hi);
            value = engine::Mathf::Max(value, lo);
            slot.value = value;
            current = data.parentStat;
        }
    }

    std::vector<StatSlot> _stats;
    std::vector<T> _registered;
    // Iterated in insertion order (removed slots reused): the order of the sums.
    base::Dictionary<std::string, StoredModifier> _modifiers;
    std::vector<StoredModifier*> _setsInOrder;
    bool _setsInOrderStale = true;
    std::vector<std::string> _stepIds;
};

}  // namespace Vornak::Game::SinglePlayer
