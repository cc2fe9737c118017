/*
 * Typed payloads that carry values from publishers to the subscribers of the bus's channels. They
 * share BaseEventArgs, whose virtual destructor lets a queued event be destroyed through a base
 * pointer. Strings and lists are taken by value and moved in, so a payload owns its contents and
 * does not depend on the publisher's copy by the time it is delivered. The constructors check
 * nothing: the ranges noted beside the fields are for the publisher to keep.
 */
#pragma once
// The payloads of the event bus. Each is built with all its fields, in
// order; the fields are public.

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "game/frame/events/AbilityTuple.h"
#include "game/frame/events/BaseEventArgs.h"
#include "game/frame/events/ChannelRecords.h"
#include "protocol/records/LeaderboardPlayerData.h"
#include "protocol/records/MapObjectData.h"
#include "protocol/records/PlayerProgressData.h"
#include "protocol/records/PlayerStatus.h"

#include <string>
#include <utility>
#include <vector>

namespace Vornak::Events::EventArgs {

using DravEngine::Events::BaseEventArgs;
using GUIState = Nested::EngineConfig::GUIState;
using LevelState = Nested::GameConfig::LevelState;

class AbilityActiveTimeEventArgs : public BaseEventArgs {
public:
    // The two int arguments would swap without a compile error, so keep slot first and charges
    // last.
    AbilityActiveTimeEventArgs(int abilitySlot, float activeTime, int chargesLeft)
        : abilitySlot(abilitySlot), activeTime(activeTime), chargesLeft(chargesLeft) {}
    int abilitySlot;
    float activeTime;  // seconds; 0 or less: ended
    int chargesLeft;
};

class AbilityChosenEventArgs : public BaseEventArgs {
public:
    AbilityChosenEventArgs(GUI::AbilityTuple abilityTuple, int fullChargesAmount)
        : abilityTuple(abilityTuple), fullChargesAmount(fullChargesAmount) {}
    GUI::AbilityTuple abilityTuple;
    int fullChargesAmount;
};

// The end of a cooldown comes through the same payload as its running time, so a subscriber tests
// for 0 or less, not for exactly 0.
class AbilityCooldownEventArgs : public BaseEventArgs {
public:
    AbilityCooldownEventArgs(int abilitySlot, float cooldownTime, bool isInnerCooldown)
        : abilitySlot(abilitySlot), cooldownTime(cooldownTime), isInnerCooldown(isInnerCooldown) {}
    int abilitySlot;
    float cooldownTime;  // seconds; 0 or less: ended
    bool isInnerCooldown;
};

// Carries the upgrade along with the id, so the same ability with two different upgrades compares
// as two values.
class AbilityIDEventArgs : public BaseEventArgs {
public:
    explicit AbilityIDEventArgs(GUI::AbilityTuple abilityTuple) : abilityTuple(abilityTuple) {}
    GUI::AbilityTuple abilityTuple;
};

class AbilityValueEventArgs : public BaseEventArgs {
public:
    AbilityValueEventArgs(int abilitySlot, float value) : abilitySlot(abilitySlot), value(value) {}
    // Test for -1 before using this as an index.
    int abilitySlot;  // -1 when the ability is not in the button bar
    float value;      // 0 to 1
};

class BoolEventArgs : public BaseEventArgs {
public:
    explicit BoolEventArgs(bool value) : value(value) {}
    bool value;
};

// Same shape as BoolEventArgs but an unrelated type: a channel declared with one does not accept
// the other, and the field is named differently.
class FlagEventArgs : public BaseEventArgs {
public:
    explicit FlagEventArgs(bool flag) : flag(flag) {}
    bool flag;
};

class GUIStateEventArgs : public BaseEventArgs {
public:
    // Both arguments have the same type, so a swapped pair compiles: the state being left comes
    // first.
    GUIStateEventArgs(GUIState fromState, GUIState toState) : fromState(fromState), toState(toState) {}
    GUIState fromState;
    GUIState toState;
};

class IntEventArgs : public BaseEventArgs {
public:
    // Being explicit, it keeps a bare int from turning into a payload unnoticed.
    explicit IntEventArgs(int value) : value(value) {}
    int value;
};

class KeyEventArgs : public BaseEventArgs {
public:
    explicit KeyEventArgs(std::vector<bool> keyStates) : keyStates(std::move(keyStates)) {}
    std::vector<bool> keyStates;  // one per ability key
};

class LeaderboardEventArgs : public BaseEventArgs {
public:
    explicit LeaderboardEventArgs(std::vector<Common::Status::LeaderboardPlayerData> value) : value(std::move(value)) {}
    std::vector<Common::Status::LeaderboardPlayerData> value;  // the leader first
};

class LevelStateEventArgs : public BaseEventArgs {
public:
    explicit LevelStateEventArgs(LevelState levelState) : levelState(levelState) {}
    LevelState levelState;
};

class MapMarkersEventArgs : public BaseEventArgs {
public:
    using Marker = Nested::MapMarkerInterpolator::MapMarkerInterpolationOutput;
    // A caller that passes a named vector copies it; one that is done with it can std::move it in.
    explicit MapMarkersEventArgs(std::vector<Marker> value) : value(std::move(value)) {}
    std::vector<Marker> value;
};

class MapReceivedDataEventArgs : public BaseEventArgs {
public:
    MapReceivedDataEventArgs(std::vector<Common::Input::MapObjectData> value, int timestamp)
        : value(std::move(value)), timestamp(timestamp) {}
    std::vector<Common::Input::MapObjectData> value;
    int timestamp;  // milliseconds
};

class NetworkEventArgs : public BaseEventArgs {
public:
    explicit NetworkEventArgs(engine::Ref<DravEngine::Network::DravNetworkView> value) : value(std::move(value)) {}
    // The view is a scene object and can be destroyed while the event waits in the queue, so check
    // the reference at delivery.
    engine::Ref<DravEngine::Network::DravNetworkView> value;  // the player's network view
};

class PlayerStatusEventArgs : public BaseEventArgs {
public:
    PlayerStatusEventArgs(Common::Status::PlayerStatus playerStatus, std::string nickName)
        : playerStatus(playerStatus), nickName(std::move(nickName)) {}
    Common::Status::PlayerStatus playerStatus;
    std::string nickName;
};

class PlayerTransformArgs : public BaseEventArgs {
public:
    PlayerTransformArgs(engine::Vector2 position, float angle) : position(position), angle(angle) {}
    engine::Vector2 position;  // map position, 0 to 1 per axis
    float angle;               // degrees
};

class StringEventArgs : public BaseEventArgs {
public:
    explicit StringEventArgs(std::string value) : value(std::move(value)) {}
    std::string value;
};

// A value of any kind (a copy of a value record; a handle to an object).
template <class T>
class CustomEventArgs : public BaseEventArgs {
public:
    // For a shared_ptr the payload holds a share of the object, which stays alive at least as long
    // as the payload. T may be only declared where a channel names this type, but must be complete
    // where a payload is built.
    explicit CustomEventArgs(T value) : value(std::move(value)) {}
    T value;
};

// A class of its own, not an alias: it converts to its CustomEventArgs base, but a plain
// CustomEventArgs of the same record does not convert to it. Subscribers read the inherited value
// field.
class PlayerProgressDataEventArgs : public CustomEventArgs<Common::Input::PlayerProgressData> {
public:
    explicit PlayerProgressDataEventArgs(const Common::Input::PlayerProgressData& value) : CustomEventArgs(value) {}
};

}  // namespace Vornak::Events::EventArgs
