#pragma once
// The game's handler of push messages: a message marks the next launch
// event as "push_notification" and its data (destination, fud reward) is
// kept, unless this run's launch was already logged. Nothing reads the kept
// data yet. The registration token is neither stored nor logged.

#include "base/FieldTable.h"
#include "framework/analytics/FirebaseNotificationHandler.h"
#include "framework/analytics/TenjinEventHelper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vornak {

enum class OpenDestination : std::int32_t { DailyChallenge = 0, Unset = 1 };
VORNAK_ENUM_NAMES(OpenDestination, DailyChallenge, Unset)

class VRKFirebaseNotificationData {
public:
    static constexpr const char* OPEN_DESTINATION_KEY = "OpenDestination";
    static constexpr const char* FUD_REWARD_KEY = "FudReward";

    explicit VRKFirebaseNotificationData(const platform::PushMessage& message);

    // DailyChallenge for exactly that text (letter case included), else Unset.
    static OpenDestination OpenDestinationFromString(std::string_view text);

    OpenDestination Destination = OpenDestination::Unset;
    // 0 when the text is no 32-bit integer.
    std::int32_t FudReward = 0;
    std::map<std::string, std::string> Data;
};

class VRKFirebaseNotificationHandler : public Quellix::Analytics::FirebaseNotificationHandler {
public:
    static constexpr const char* TypeName = "VRKFirebaseNotificationHandler";

    bool CanHandleCloudMessaging() const override { return true; }
    void OnFirebaseNotificationReceived(const platform::PushMessage& notification) override;
    void OnFirebaseTokenReceived(const std::string& token) override;
    // Does nothing (nothing calls it).
    static void HandleNotificationData(const VRKFirebaseNotificationData& data);

    const std::optional<VRKFirebaseNotificationData>& NotificationData() const { return _NotificationData; }

private:
    std::optional<VRKFirebaseNotificationData> _NotificationData;
};
VORNAK_FIELDS(VRKFirebaseNotificationHandler)

}  // namespace Vornak

namespace Pindlewing {

// The game sends no custom events to the install-attribution service.
class QVNTenjinEventHelper : public Quellix::Analytics::TenjinEventHelper {
public:
    bool CanLogEvent(const std::string&) const override { return false; }
    bool TryConstructEventDictionary() { return false; }

    std::map<std::string, bool> eventDictionary;  // never filled
};

}  // namespace Pindlewing
