#pragma once
// A creature's ability slots: a fixed array of slots, the abilities chosen
// so far (in choosing order; an upgrade takes the place of the ability it
// replaces), and the OR of the flags of the abilities that act.
//
// Slot indexes given to the slot forms must lie within the array
// (base::IndexOutOfRangeException otherwise). Notifications carry the slot
// index, but for the active-time and cooldown ones, which carry the
// ability's position among the chosen ones (its button on the match's bar)
// and are not sent for an ability that is not chosen. Hooks may activate and
// deactivate other abilities of the same manager from inside its loops,
// which walk the slot array by index; an ability put out of its slot while
// a call into the abilities runs is kept until that call returns. Main
// thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/Dictionary.h"
#include "base/Event.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "game/sim/abilities/AbilityFlags.h"
#include "game/sim/components/ComponentBase.h"
#include "protocol/config/VocabularyNames.h"
#include "protocol/ids/AbilityID.h"
#include "protocol/ids/AbilityUpgradeID.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Vornak::Game::SinglePlayer {

template <class TOwner, class TEvent>
class AbilityBase;

namespace detail {

template <class E>
std::string AbilityNameText(E value) {
    if (const auto name = base::EnumNamesOf<E>.NameOf(value)) return std::string(*name);
    return std::to_string(static_cast<int>(value));
}

}  // namespace detail

template <class TOwner, class TEvent>
class AbilitiesManager final : public ComponentBase {
public:
    using AbilityID = Common::Input::AbilityID;
    using AbilityUpgradeID = Common::Input::AbilityUpgradeID;
    using AbilityFlags = SinglePlayer::AbilityFlags;
    using Ability = AbilityBase<TOwner, TEvent>;
    using EventParams = std::span<TOwner* const>;

private:
    // What every frame's step and button press read comes first.
    TOwner& _owner;
    std::vector<std::shared_ptr<Ability>> _slots;
    AbilityFlags _flags = AbilityFlags::free;
    int _running = 0;
    std::function<bool()> _canUseAnyAbility;
    std::vector<std::shared_ptr<Ability>> _released;
    int _maxAbilityUpgradeLevel = 0;
    base::Dictionary<AbilityID, std::shared_ptr<Ability>> _chosenAbilities;
    base::Dictionary<AbilityID, int> _abilityUpgrades;

public:
    // (slot index, ids, target, isExternal)
    base::Event<std::uint8_t, AbilityID, AbilityUpgradeID, engine::Vector2, bool> OnAbilityActivate;
    // (slot index, ids)
    base::Event<std::uint8_t, AbilityID, AbilityUpgradeID> OnAbilityDeactivate;
    // (slot index, ids, full charges)
    base::Event<std::uint8_t, AbilityID, AbilityUpgradeID, int> OnAbilitySlotAssigned;
    // (position, ids, active time in seconds, charges left)
    base::Event<std::uint8_t, AbilityID, AbilityUpgradeID, float, int> OnAbilityActiveTimeChanged;
    // (position, ids, cooldown in seconds, isInnerCooldown)
    base::Event<std::uint8_t, AbilityID, AbilityUpgradeID, float, bool> OnAbilityCooldownTimeChanged;
    // (slot index, ids, value)
    base::Event<std::uint8_t, AbilityID, AbilityUpgradeID, float> OnAbilityValueChanged;

    // A negative slot count is base::OverflowException, as for an array.
    AbilitiesManager(TOwner& owner, int slotsAmount, base::Dictionary<AbilityID, int> abilityUpgrades,
                     int maxAbilityUpgradeLevel, std::function<bool()> canUseAnyAbility)
        : ComponentBase(owner),
          _owner(owner),
          _canUseAnyAbility(std::move(canUseAnyAbility)),
          _maxAbilityUpgradeLevel(maxAbilityUpgradeLevel),
          _abilityUpgrades(std::move(abilityUpgrades)) {
        if (slotsAmount < 0) throw base::OverflowException();
        _slots.resize(static_cast<std::size_t>(slotsAmount));
    }
    ~AbilitiesManager() override {
        if (IsInitialized()) OnDestroy();
    }

    TOwner& Owner() const { return _owner; }
    AbilityFlags Flags() const { return _flags; }
    void SetFlags(AbilityFlags flags) { _flags = flags; }
    int MaxAbilityUpgradeLevel() const { return _maxAbilityUpgradeLevel; }
    void SetMaxAbilityUpgradeLevel(int level) { _maxAbilityUpgradeLevel = level; }

    // Puts the ability into the slot and chooses it. A chosen plain ability
    // of the id is replaced in its own slot; false (nothing changed) for slot
    // -1, the empty id, an id chosen with an upgrade, and, with an error
    // line, a slot outside the array or held by another ability. An ability
    // of another creature is base::ArgumentException.
    bool AssignSlot(int slotIndex, AbilityID abilityID, AbilityUpgradeID abilityUpgradeID,
                    std::shared_ptr<Ability> ability) {
        if (!ability) throw base::NullReferenceException();
        const Running running(*this);
        if (&ability->Applicant() != &_owner) {
            throw base::ArgumentException(
                base::Format("Incompatible ability and manager applicants. AbilityID: {0}, AbilityUpgradeID: "
                             "{1}",
                             detail::AbilityNameText(abilityID), detail::AbilityNameText(abilityUpgradeID)));
        }
        if (slotIndex == -1 || abilityID == AbilityID::empty) return false;
        if (const auto* chosen = _chosenAbilities.Find(abilityID);
            chosen != nullptr && (*chosen)->UpgradeID() == AbilityUpgradeID::none) {
            slotIndex = (*chosen)->SlotIndex();
            UnassignSlot(slotIndex);
        }
        if (_chosenAbilities.ContainsKey(abilityID)) return false;
        if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= _slots.size()) {
            engine::Debug::LogError(
                base::Format("Cannot assign the ability {0} ({1}) to slot {2}: there are {3} slots.",
                             detail::AbilityNameText(abilityID), detail::AbilityNameText(abilityUpgradeID), slotIndex,
                             _slots.size()));
            return false;
        }
        if (const auto& holder = _slots[static_cast<std::size_t>(slotIndex)]) {
            engine::Debug::LogError(base::Format(
                "Cannot assign the ability {0} ({1}) to slot {2}: the slot holds {3} ({4}).",
                detail::AbilityNameText(abilityID), detail::AbilityNameText(abilityUpgradeID), slotIndex,
                detail::AbilityNameText(holder->AbilityID()), detail::AbilityNameText(holder->UpgradeID())));
            return false;
        }
        ability->SetSlotIndex(slotIndex);
        _slots[static_cast<std::size_t>(slotIndex)] = ability;
        _chosenAbilities.Add(abilityID, ability);
        OnAbilitySlotAssigned.Invoke(static_cast<std::uint8_t>(slotIndex), abilityID, abilityUpgradeID,
                                     ability->FullChargesAmount());
        ability->ProcessOnSlotAssigned();
        return true;
    }

    // The slot must hold an ability: an active one is deactivated first.
    void UnassignSlot(int slotIndex) {
        const Running running(*this);
        Ability* const ability = SlotAt(slotIndex).get();
        if (ability == nullptr) throw base::NullReferenceException();
        if (ability->IsActivated()) DeactivateAbility(slotIndex, true);
        _chosenAbilities.Remove(ability->AbilityID());
        _released.push_back(std::move(_slots[static_cast<std::size_t>(slotIndex)]));
    }

    bool ActivateAbility(int slotIndex, engine::Vector2 target, bool isExternal) {
        if (!_canUseAnyAbility) throw base::NullReferenceException();
        if (!_canUseAnyAbility()) return false;
        const Running running(*this);
        Ability* const ability = SlotAt(slotIndex).get();
        if (ability == nullptr || !ability->TryActivate(target, isExternal)) return false;
        RecalculateFlags();
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            Ability* const other = _slots[i].get();
            if (other != nullptr && other != ability) other->OnOtherActivate(ability->AbilityID());
        }
        OnAbilityActivate.Invoke(static_cast<std::uint8_t>(slotIndex), ability->AbilityID(), ability->UpgradeID(),
                                 target, isExternal);
        InvokeOnAbilityActiveTimeChanged(*ability);
        return true;
    }
    // False when the id is not chosen.
    bool ActivateAbility(AbilityID abilityID, engine::Vector2 target, bool isExternal) {
        const auto* chosen = _chosenAbilities.Find(abilityID);
        if (chosen == nullptr) return false;
        return ActivateAbility((*chosen)->SlotIndex(), target, isExternal);
    }

    bool DeactivateAbility(int slotIndex, bool invokeCooldownCallback) {
        const Running running(*this);
        Ability* const ability = SlotAt(slotIndex).get();
        if (ability == nullptr || !ability->TryDeactivate()) return false;
        RecalculateFlags();
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            Ability* const other = _slots[i].get();
            if (other != nullptr && other != ability) other->OnOtherDeactivate(ability->AbilityID());
        }
        OnAbilityDeactivate.Invoke(static_cast<std::uint8_t>(slotIndex), ability->AbilityID(), ability->UpgradeID());
        if (invokeCooldownCallback) InvokeOnAbilityCooldownTimeChanged(*ability);
        return true;
    }
    // False when the ability is in no slot.
    bool DeactivateAbility(Ability& ability, bool invokeCooldownCallback) {
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].get() == &ability) return DeactivateAbility(static_cast<int>(i), invokeCooldownCallback);
        }
        return false;
    }

    void DeactivateAll() { DeactivateAllExcept(AbilityID::empty); }
    // In slot order, with the cooldown notification; passive abilities stay.
    void DeactivateAllExcept(AbilityID abilityID) {
        const Running running(*this);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            const Ability* const ability = _slots[i].get();
            if (ability != nullptr && ability->AbilityID() != abilityID) DeactivateAbility(static_cast<int>(i), true);
        }
    }
    void DeactivateRange(std::span<const AbilityID> abilityIDs) {
        if (abilityIDs.empty()) return;
        const Running running(*this);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            const Ability* const ability = _slots[i].get();
            if (ability == nullptr) continue;
            for (const AbilityID id : abilityIDs) {
                if (ability->AbilityID() == id) {
                    DeactivateAbility(static_cast<int>(i), true);
                    break;
                }
            }
        }
    }

    Ability* GetAbility(int slotIndex) const { return SlotAt(slotIndex).get(); }
    Ability* GetAbility(AbilityID abilityID) const {
        const auto* chosen = _chosenAbilities.Find(abilityID);
        return chosen != nullptr ? chosen->get() : nullptr;
    }
    bool IsAbilityActivated(AbilityID abilityID) const {
        const Ability* ability = GetAbility(abilityID);
        return ability != nullptr && ability->IsActivated();
    }
    bool IsAbilityChosen(AbilityID abilityID) const { return _chosenAbilities.ContainsKey(abilityID); }

    // 1 without an entry, else the stored level within [1, MaxAbilityUpgradeLevel].
    int GetAbilityUpgradeLevel(AbilityID abilityID) const {
        const int* level = _abilityUpgrades.Find(abilityID);
        if (level == nullptr) return 1;
        return engine::Mathf::Min(_maxAbilityUpgradeLevel, engine::Mathf::Max(1, *level));
    }

    // -1 when every slot is taken.
    int NextEmptySlot() const {
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (!_slots[i]) return static_cast<int>(i);
        }
        return -1;
    }
    int NextEmptySlotReverse() const {
        for (std::size_t i = _slots.size(); i-- > 0;) {
            if (!_slots[i]) return static_cast<int>(i);
        }
        return -1;
    }

    // To every slotted ability that is active or receives always, in slot order.
    void TriggerEvent(TEvent eventID, EventParams eventParams) {
        const Running running(*this);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (Ability* const ability = _slots[i].get()) ability->ProcessEvent(eventID, eventParams);
        }
    }
    void OnCollisionEnter(engine::GameObject& own, engine::GameObject& other) {
        const Running running(*this);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (Ability* const ability = _slots[i].get()) ability->ProcessCollisionEnter(own, other);
        }
    }
    // The owner's frame: every slotted ability steps, in slot order.
    void OnSimulate(float dt, std::int32_t /*alignedTimestamp*/) {
        const Running running(*this);
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (Ability* const ability = _slots[i].get()) ability->ProcessUpdate(dt);
        }
    }

    void RecalculateFlags() {
        _flags = AbilityFlags::free;
        for (const std::shared_ptr<Ability>& ability : _slots) {
            if (ability && ability->HasActiveFlags()) _flags |= ability->GetAbilityFlags();
        }
    }

    // Slot index, upgrade and value of the chosen ability.
    void InvokeOnAbilityValueChanged(AbilityID abilityID, float value) {
        if (OnAbilityValueChanged.Empty()) return;
        const auto* chosen = _chosenAbilities.Find(abilityID);
        if (chosen == nullptr) return;
        OnAbilityValueChanged.Invoke(static_cast<std::uint8_t>((*chosen)->SlotIndex()), abilityID,
                                     (*chosen)->UpgradeID(), value);
    }
    // Position, active time in seconds and charges left.
    void InvokeOnAbilityActiveTimeChanged(const Ability& ability) {
        if (OnAbilityActiveTimeChanged.Empty()) return;
        const int position = PositionOf(ability.AbilityID());
        if (position < 0) return;
        OnAbilityActiveTimeChanged.Invoke(static_cast<std::uint8_t>(position), ability.AbilityID(), ability.UpgradeID(),
                                          static_cast<float>(ability.ActiveTimeMs()) / 1000.0f, ability.Charges());
    }
    // The (inner) cooldown in seconds, by the ability's position.
    void InvokeOnAbilityCooldownTimeChanged(const Ability& ability) {
        const int ms = ability.IsInnerCooldown() ? ability.InnerCooldownTimeMs() : ability.CooldownTimeMs();
        InvokeOnAbilityCooldownTimeChanged(ability.AbilityID(), static_cast<float>(ms) / 1000.0f,
                                           ability.IsInnerCooldown());
    }
    void InvokeOnAbilityCooldownTimeChanged(AbilityID abilityID, float seconds, bool isInnerCooldown) {
        if (OnAbilityCooldownTimeChanged.Empty()) return;
        const int position = PositionOf(abilityID);
        if (position < 0) return;
        InvokeOnAbilityCooldownTimeChanged(position, seconds, isInnerCooldown);
    }
    // The ability at that position among the chosen ones (outside them:
    // base::ArgumentOutOfRangeException), as its slot holds it.
    void InvokeOnAbilityCooldownTimeChanged(int position, float seconds, bool isInnerCooldown) {
        if (OnAbilityCooldownTimeChanged.Empty()) return;
        const Ability* chosen = ChosenAt(position);
        if (chosen == nullptr) throw base::ArgumentOutOfRangeException("index");
        for (const std::shared_ptr<Ability>& slotted : _slots) {
            if (slotted.get() != chosen) continue;
            OnAbilityCooldownTimeChanged.Invoke(static_cast<std::uint8_t>(position), slotted->AbilityID(),
                                                slotted->UpgradeID(), seconds, isInnerCooldown);
            return;
        }
    }

protected:
    void OnInitialize() override {
        _owner.OnCollisionEnter2DEvent().Add(this, &AbilitiesManager::OnCollisionEnter);
        _owner.OnSimulateEvent().Add(this, &AbilitiesManager::OnSimulate);
    }
    void OnDestroy() override {
        _owner.OnCollisionEnter2DEvent().Remove(this, &AbilitiesManager::OnCollisionEnter);
        _owner.OnSimulateEvent().Remove(this, &AbilitiesManager::OnSimulate);
    }

private:
    // Marks a call into the abilities; when the outermost one returns, the
    // abilities put out of their slots meanwhile go.
    class Running {
    public:
        explicit Running(AbilitiesManager& manager) : _manager(manager) { ++_manager._running; }
        ~Running() {
            if (--_manager._running == 0) _manager._released.clear();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        AbilitiesManager& _manager;
    };

    const std::shared_ptr<Ability>& SlotAt(int slotIndex) const {
        if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= _slots.size()) ThrowOutsideSlots();
        return _slots[static_cast<std::size_t>(slotIndex)];
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowOutsideSlots() { throw base::IndexOutOfRangeException(); }
    int PositionOf(AbilityID abilityID) const {
        int position = 0;
        for (const auto& [id, ability] : _chosenAbilities) {
            if (id == abilityID) return position;
            ++position;
        }
        return -1;
    }
    const Ability* ChosenAt(int position) const {
        if (position < 0) return nullptr;
        for (const auto& [id, ability] : _chosenAbilities) {
            if (position-- == 0) return ability.get();
        }
        return nullptr;
    }
};

}  // namespace Vornak::Game::SinglePlayer

#include "game/sim/abilities/AbilityBase.h"
