#pragma once
// The event bus: 97 process-wide typed channels, read by every publisher and
// subscriber as EventAggregator::<Channel>, and the scene component that
// owns their deferred events. Each aggregator, when it wakes, binds every
// channel to itself in declaration order, so the one created last receives
// all deferred events; destroying an aggregator clears every channel's
// subscribers (those of other scenes too) and drops its undelivered events.
// Which scene holds it is scene data. Main thread only.

#include "game/frame/events/BaseEventAggregator.h"
#include "game/frame/events/EventArgs.h"
#include "game/frame/events/EventChannels.h"
#include "game/frame/events/EventGroup.h"
#include "game/frame/events/KeyEvent.h"
#include "game/frame/quests/QuestData.h"
#include "protocol/config/SkinID.h"
#include "protocol/ids/AbilityID.h"

#include <memory>
#include <tuple>
#include <vector>

namespace Vornak::Events::Aggregators {

class EventAggregator : public DravEngine::Events::BaseEventAggregator {
public:
    // The payload kinds of the channel list.
    using BaseEventArgs = DravEngine::Events::BaseEventArgs;
    using AbilityActiveTimeEventArgs = EventArgs::AbilityActiveTimeEventArgs;
    using AbilityChosenEventArgs = EventArgs::AbilityChosenEventArgs;
    using AbilityCooldownEventArgs = EventArgs::AbilityCooldownEventArgs;
    using AbilityIDEventArgs = EventArgs::AbilityIDEventArgs;
    using AbilityValueEventArgs = EventArgs::AbilityValueEventArgs;
    using BoolEventArgs = EventArgs::BoolEventArgs;
    using FlagEventArgs = EventArgs::FlagEventArgs;
    using GUIStateEventArgs = EventArgs::GUIStateEventArgs;
    using IntEventArgs = EventArgs::IntEventArgs;
    using KeyEventArgs = EventArgs::KeyEventArgs;
    using LeaderboardEventArgs = EventArgs::LeaderboardEventArgs;
    using LevelStateEventArgs = EventArgs::LevelStateEventArgs;
    using MapMarkersEventArgs = EventArgs::MapMarkersEventArgs;
    using MapReceivedDataEventArgs = EventArgs::MapReceivedDataEventArgs;
    using NetworkEventArgs = EventArgs::NetworkEventArgs;
    using PlayerProgressDataEventArgs = EventArgs::PlayerProgressDataEventArgs;
    using PlayerStatusEventArgs = EventArgs::PlayerStatusEventArgs;
    using PlayerTransformArgs = EventArgs::PlayerTransformArgs;
    using StringEventArgs = EventArgs::StringEventArgs;
    template <class T>
    using CustomEventArgs = EventArgs::CustomEventArgs<T>;

    // The values the custom channels carry.
    using AbilityID = Common::Input::AbilityID;
    using SkinID = Common::Config::SkinID;
    using KeyEvent = Nested::InputManager::KeyEvent;
    using GUIData = GUI::GUIData;
    using GUIInput = Nested::MainMenuController::GUIInput;
    using QuestCard = std::tuple<Quests::Dto::QuestData, int>;  // quest state, card index
    using QuestLoading = std::tuple<bool, int>;                 // loading, card index
    using LeaderboardRows = std::vector<Nested::HttpController::LeaderboardUserData>;
    using UserData = Nested::HttpController::UserData;
    using NotificationMessageData = Nested::NotificationController::NotificationMessageData;
    using NotificationButtonData = Nested::NotificationController::NotificationButtonData;
    using EvolveGUIData = Nested::EvolveController::GUIData;
    using CustomizationGUIInfo = Nested::CustomizationController::CustomizationGUIInfo;
    using AbilityUpgradesGUIInfo = Nested::AbilitiesUpgradeController::AbilityUpgradesGUIInfo;
    using AbilityUpgradeGUIInfo = Nested::AbilitiesUpgradeController::AbilityUpgradeGUIInfo;
    using GameOverGUIData = Nested::GameOverController::GameOverGUIData;
    using QuestGUIInfo = Nested::QuestsController::QuestGUIInfo;
    // The creature owns its level controller; a deferred event keeps it alive until delivered.
    using SPPlayerLevelControllerHandle = std::shared_ptr<Game::SinglePlayer::SPPlayerLevelController>;
    using SPGameOverData = std::tuple<Common::Input::PlayerProgressData, GameOverGUIData>;

#define VORNAK_DECLARE_CHANNEL(Name, Payload) static DravEngine::Events::EventGroup<Payload> Name;
    VORNAK_EVENT_CHANNELS(VORNAK_DECLARE_CHANNEL)
#undef VORNAK_DECLARE_CHANNEL

    static constexpr int kChannelCount = 97;

protected:
    // Makes the lists, then binds every channel to this aggregator.
    void Awake() override;
};

}  // namespace Vornak::Events::Aggregators
