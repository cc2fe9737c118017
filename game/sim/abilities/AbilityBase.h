#pragma once
// The base of every ability: the whole life of one ability of one creature
// (availability, activation count, charges, active time, cooldown and inner
// cooldown, the 0..1 value of its button). A concrete ability fills in the
// hooks; the slot manager runs it:
//
//   ready --activate--> active --deactivate--> inner cooldown (charges left)
//                                          `-> cooldown
//   inner cooldown --activate--> active;  either cooldown --timer 0--> ready
//   any --IsPassive--> passive (active for good, never activated or deactivated)
//
// An activation uses a charge when it has more than one; the end of either
// cooldown refills them. Active times run against the owner's tick count
// (milliseconds, differences modulo 2^32), cooldowns count down by the frame
// time x 1000 (as floats). Hooks may activate and deactivate other
// abilities of the same manager. Main thread only.

#include <cstdint>
#include <span>

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "game/sim/abilities/AbilityFlags.h"
#include "game/sim/stats/NearEquality.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/ids/AbilityID.h"
#include "protocol/ids/AbilityUpgradeID.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Vornak::Game::SinglePlayer {

template <class TOwner, class TEvent>
class AbilitiesManager;

template <class TOwner, class TEvent>
class AbilityBase {
public:
    using Id = Common::Input::AbilityID;
    using UpgradeId = Common::Input::AbilityUpgradeID;
    using Manager = AbilitiesManager<TOwner, TEvent>;
    // Creature parameters of an event; one that is not a creature is none.
    using EventParams = std::span<TOwner* const>;

    // Times and charges from the ability table's row of the pair: a pair the
    // table lacks is base::KeyNotFoundException, an ability without upgrades
    // base::NullReferenceException.
    AbilityBase(Id abilityID, UpgradeId upgradeID, Manager& manager, TOwner& applicant)
        : _applicant(applicant), _abilityID(abilityID), _upgradeID(upgradeID), _manager(manager) {
        const auto& ability = Common::Config::AbilitiesInfo::AbilitiesData().data.At(abilityID);
        if (!ability.upgrades) throw base::NullReferenceException();
        const auto& row = ability.upgrades->At(upgradeID);
        _activeTimeMs = row.activeTimeMs;
        _cooldownTimeMs = row.cooldownTimeMs;
        _innerCooldownTimeMs = row.innerCooldownTimeMs;
        _fullChargesAmount = row.charges;
        _charges = row.charges;
    }
    virtual ~AbilityBase() = default;
    AbilityBase(const AbilityBase&) = delete;
    AbilityBase& operator=(const AbilityBase&) = delete;

    Id AbilityID() const { return _abilityID; }
    UpgradeId UpgradeID() const { return _upgradeID; }
    TOwner& Applicant() const { return _applicant; }

    int SlotIndex() const { return _slotIndex; }
    void SetSlotIndex(int slotIndex) { _slotIndex = slotIndex; }
    bool IsActivated() const { return _isActivated; }
    void SetIsActivated(bool isActivated) { _isActivated = isActivated; }
    bool IsInnerCooldown() const { return _isInnerCooldown; }
    void SetIsInnerCooldown(bool isInnerCooldown) { _isInnerCooldown = isInnerCooldown; }
    int ActiveTimeMs() const { return _activeTimeMs; }
    void SetActiveTimeMs(int ms) { _activeTimeMs = ms; }
    int CooldownTimeMs() const { return _cooldownTimeMs; }
    void SetCooldownTimeMs(int ms) { _cooldownTimeMs = ms; }
    int InnerCooldownTimeMs() const { return _innerCooldownTimeMs; }
    void SetInnerCooldownTimeMs(int ms) { _innerCooldownTimeMs = ms; }
    // Milliseconds of cooldown left.
    float CooldownTimer() const { return _cooldownTimer; }
    void SetCooldownTimer(float ms) { _cooldownTimer = ms; }
    int FullChargesAmount() const { return _fullChargesAmount; }
    void SetFullChargesAmount(int charges) { _fullChargesAmount = charges; }
    int Charges() const { return _charges; }
    void SetCharges(int charges) { _charges = charges; }
    // Its flags count in the manager's while set.
    bool HasActiveFlags() const { return _hasActiveFlags; }
    void SetHasActiveFlags(bool value) { _hasActiveFlags = value; }
    // Activation and deactivation leave HasActiveFlags alone.
    bool ManualFlagsControl() const { return _manualFlagsControl; }
    void SetManualFlagsControl(bool value) { _manualFlagsControl = value; }
    // The manager's flags never block it.
    bool IgnoreFlags() const { return _ignoreFlags; }
    void SetIgnoreFlags(bool value) { _ignoreFlags = value; }
    // Gets events and contacts also while not active.
    bool AlwaysReceivesEvents() const { return _alwaysReceivesEvents; }
    void SetAlwaysReceivesEvents(bool value) { _alwaysReceivesEvents = value; }
    // The active time does not end the activation.
    bool ManualDeactivationControl() const { return _manualDeactivationControl; }
    void SetManualDeactivationControl(bool value) { _manualDeactivationControl = value; }
    // An active ability may be activated again, with the next activation number.
    bool SupportsMultipleActivation() const { return _supportsMultipleActivation; }
    void SetSupportsMultipleActivation(bool value) { _supportsMultipleActivation = value; }

    bool IsCooldown() const { return _isCooldown; }
    // Starting: the timer takes the (inner) cooldown, then OnCooldownStart;
    // ending: OnCooldownOver; unchanged: nothing.
    void SetIsCooldown(bool isCooldown) {
        if (isCooldown == _isCooldown) return;
        _isCooldown = isCooldown;
        if (isCooldown) {
            _cooldownTimer = static_cast<float>(_isInnerCooldown ? _innerCooldownTimeMs : _cooldownTimeMs);
            OnCooldownStart(_isInnerCooldown);
        } else {
            OnCooldownOver(_isInnerCooldown);
        }
    }
    bool IsPassive() const { return _isPassive; }
    // Becoming passive activates the ability for good and ends its cooldown.
    void SetIsPassive(bool isPassive) {
        if (isPassive) {
            _isActivated = true;
            SetIsCooldown(false);
        }
        _isPassive = isPassive;
    }
    float Value() const { return _value; }
    // Clamped to [0, 1]; stored and announced when not near-equal to the
    // stored value, or when it is exactly 1 and the stored value is not.
    void SetValue(float value) {
        value = engine::Mathf::Clamp01(value);
        if (!IsNearEqual(_value, value) || (value == 1.0f && _value != 1.0f)) {
            _value = value;
            _manager.InvokeOnAbilityValueChanged(_abilityID, value);
        }
    }

    virtual AbilityFlags GetAbilityFlags() const { return AbilityFlags::free; }
    virtual bool IsAvailable() const {
        if (_isActivated && !_supportsMultipleActivation) return false;
        if (_isCooldown && !_isInnerCooldown) return false;
        const AbilityFlags blocking = _manager.Flags() & (GetAbilityFlags() | AbilityFlags::blockEverything);
        return blocking == AbilityFlags::free || (_isActivated && _supportsMultipleActivation) || _ignoreFlags;
    }

    // Ends this ability through the manager (false when it is in no slot or refuses).
    bool Deactivate(bool invokeCooldownCallback) { return _manager.DeactivateAbility(*this, invokeCooldownCallback); }
    // Ends the slotted abilities with these ids.
    void DeactivateRange(std::span<const Id> abilityIDs) { _manager.DeactivateRange(abilityIDs); }

    // The manager's entry points: the frame's step (frame time in seconds),
    // the slot assignment, a contact and an event (the last two only while
    // active or receiving always).
    void ProcessUpdate(float deltaTime) {
        if (_isCooldown) {
            _cooldownTimer -= deltaTime * 1000.0f;
            if (_cooldownTimer > 0.0f) {
                OnCooldownUpdate(_isInnerCooldown);
            } else {
                _isCooldown = false;
                OnCooldownOver(_isInnerCooldown);
                _isInnerCooldown = false;
                _charges = _fullChargesAmount;
            }
        } else if (_isActivated) {
            OnUpdate();
            if (!_isPassive && !_manualDeactivationControl && ElapsedSinceActivation() >= _activeTimeMs) {
                Deactivate(true);
            }
        }
    }
    void ProcessOnSlotAssigned() { OnSlotAssigned(); }
    void ProcessCollisionEnter(engine::GameObject& own, engine::GameObject& other) {
        if (_isActivated || _alwaysReceivesEvents) OnCollisionEnter(own, other);
    }
    void ProcessEvent(TEvent eventID, EventParams eventParams) {
        if (_isActivated || _alwaysReceivesEvents) OnEventTrigger(eventID, eventParams);
    }

protected:
    Manager& GetManager() const { return _manager; }

    virtual void OnOtherActivate(Id /*abilityID*/) {}
    virtual void OnOtherDeactivate(Id /*abilityID*/) {}
    // `target`: the direction the creature wants to go in (zero when an
    // ability activates); `isExternal`: from the player's button.
    virtual bool OnActivate(engine::Vector2 target, int activationNumber, bool isExternal) = 0;
    virtual bool OnDeactivate() = 0;
    virtual void OnSlotAssigned() {}
    virtual void OnUpdate() {}
    virtual void OnCooldownUpdate(bool /*isInnerCooldown*/) {}
    virtual void OnCooldownStart(bool /*isInnerCooldown*/) {}
    virtual void OnCooldownOver(bool /*isInnerCooldown*/) {}
    virtual void OnCollisionEnter(engine::GameObject& /*own*/, engine::GameObject& /*other*/) {}
    virtual void OnEventTrigger(TEvent /*eventID*/, EventParams /*eventParams*/) {}

    // Tick count of the first activation of the current run, and activations in it.
    int ActivationStartTime() const { return _activationStartTime; }
    int ActivationsCount() const { return _activationsCount; }

private:
    friend Manager;

    bool TryActivate(engine::Vector2 target, bool isExternal) {
        if (_isPassive || !IsAvailable()) return false;
        _activationsCount += 1;
        if (!OnActivate(target, _activationsCount, isExternal)) {
            _activationsCount = _activationsCount > 0 ? _activationsCount - 1 : 0;
            return false;
        }
        _isActivated = true;
        if (_isCooldown) {
            _isCooldown = false;
            OnCooldownOver(_isInnerCooldown);
        }
        _isInnerCooldown = false;
        if (_fullChargesAmount > 1 && _charges > 0) _charges -= 1;
        if (!_manualFlagsControl) _hasActiveFlags = true;
        if (_activationsCount == 1) _activationStartTime = _applicant.TickCount();
        return true;
    }

    // OnDeactivate runs first: abilities set their cooldown times there.
    bool TryDeactivate() {
        if (_isPassive || !_isActivated || !OnDeactivate()) return false;
        _isActivated = false;
        _isInnerCooldown = _fullChargesAmount >= 2 && _charges > 0;
        SetIsCooldown(true);
        if (!_manualFlagsControl) _hasActiveFlags = false;
        _activationsCount = 0;
        return true;
    }

    // The tick count wraps: the difference is taken modulo 2^32.
    std::int32_t ElapsedSinceActivation() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(_applicant.TickCount()) -
                                         static_cast<std::uint32_t>(_activationStartTime));
    }

    // What every frame's step reads comes first, on one cache line.
    bool _isCooldown = false;
    bool _isActivated = false;
    bool _isInnerCooldown = false;
    bool _isPassive = false;
    bool _manualDeactivationControl = false;
    float _cooldownTimer = 0.0f;
    int _activationStartTime = 0;
    int _activeTimeMs = 0;
    TOwner& _applicant;
    const Id _abilityID;
    const UpgradeId _upgradeID;
    int _slotIndex = 0;
    int _cooldownTimeMs = 0;
    int _innerCooldownTimeMs = 0;
    int _fullChargesAmount = 0;
    int _charges = 0;
    bool _hasActiveFlags = false;
    bool _manualFlagsControl = false;
    bool _ignoreFlags = false;
    bool _alwaysReceivesEvents = false;
    bool _supportsMultipleActivation = false;
    Manager& _manager;
    float _value = 0.0f;
    int _activationsCount = 0;
};

}  // namespace Vornak::Game::SinglePlayer

#include "game/sim/abilities/AbilitiesManager.h"
