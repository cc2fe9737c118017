/*
 * Turns a push message into a launch flag on the hub and a parsed copy of the message's data, in
 * which destination and reward keep their defaults when their keys are absent.
 */
#include "game/frame/analytics/VRKFirebaseNotificationHandler.h"

#include "base/NumberParse.h"
#include "framework/ambit/Log.h"
#include "game/frame/analytics/LogManager.h"

namespace Vornak {

VRKFirebaseNotificationData::VRKFirebaseNotificationData(const platform::PushMessage& message) : Data(message.data) {
    if (const auto destination = Data.find(OPEN_DESTINATION_KEY); destination != Data.end()) {
        Destination = OpenDestinationFromString(destination->second);
    }
    if (const auto reward = Data.find(FUD_REWARD_KEY); reward != Data.end()) {
        base::TryParseNumber(reward->second, FudReward);
    }
}

OpenDestination VRKFirebaseNotificationData::OpenDestinationFromString(std::string_view text) {
    return text == "DailyChallenge" ? OpenDestination::DailyChallenge : OpenDestination::Unset;
}

void VRKFirebaseNotificationHandler::OnFirebaseNotificationReceived(const platform::PushMessage& notification) {
    Quellix::Ambit::Log::Verbose("Firebase - Received a new message from: {0}", notification.from);
    // Set even when the launch was already logged; the flag then waits for the next
    // GetAppLaunchType.
    LogManager::SetDidTapPushNotification(true);
    // Replaces the data of an earlier message, so after a logged launch neither the old nor the
    // new data remains.
    _NotificationData.emplace(notification);
    if (LogManager::DidLaunchApp()) _NotificationData.reset();
}

void VRKFirebaseNotificationHandler::OnFirebaseTokenReceived(const std::string&) {}

void VRKFirebaseNotificationHandler::HandleNotificationData(const VRKFirebaseNotificationData&) {}

}  // namespace Vornak
