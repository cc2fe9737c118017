#pragma once
// One attribute per operation, appended to an event's attribute map (which
// is returned, so calls follow one another): each operation knows its key
// and, for many, where the value comes from. Setting a key again replaces
// its value in its first place, so the map's order is the order of first
// appending.

#include "framework/ads/AdProvider.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "protocol/config/SkinID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vornak {

class AnalyticsEventDataExtension {
public:
    using Data = Quellix::Analytics::AnalyticsEventData;
    using Value = Quellix::Analytics::AnalyticsValue;
    using SkinID = Common::Config::SkinID;

    AnalyticsEventDataExtension() = delete;

    static Data& AppendFlightVersion(Data& data);
    static Data& AppendGameMode(Data& data);
    static Data& AppendType(Data& data, Value value);
    static Data& AppendValue(Data& data, double value);
    static Data& AppendReward(Data& data, const std::string& value);
    static Data& AppendItemsGained(Data& data, std::int32_t value);
    static Data& AppendState(Data& data, Value value);
    static Data& AppendTimeAmountInSeconds(Data& data, float value);
    static Data& AppendPerfTimeLoadingAmountInSeconds(Data& data, double value);
    static Data& AppendPushNotificationEnabled(Data& data);
    static Data& AppendCount(Data& data, std::int32_t value);
    static Data& AppendCountToday(Data& data, std::int32_t value);
    static Data& AppendDaysOfPlaying(Data& data);
    static Data& AppendPlayerSessionCount(Data& data);
    static Data& AppendPlayerSessionCountToday(Data& data);
    static Data& AppendNetwork(Data& data, Value value);
    // "unknown" when none.
    static Data& AppendSource(Data& data, const std::optional<std::string>& value);
    static Data& AppendErrorString(Data& data, const std::optional<std::string>& value);
    // "ad_fill_time" and "ad_wait_time", "unknown" while not measured; nothing without a provider.
    static Data& AppendAdTimeTrackingAttributes(Data& data, const Quellix::Quvads::AdProvider* provider);
    static Data& AppendSkinID(Data& data, const std::string& skinID);
    static Data& AppendPrevSkinID(Data& data, const std::string& skinID);
    static Data& AppendTotalSkins(Data& data, std::int32_t totalSkins);
    static Data& AppendCurrentSkinID(Data& data);
    static Data& AppendGameCount(Data& data);
    static Data& AppendGamesCountToday(Data& data);
    static Data& AppendPlayerLevel(Data& data);
    static Data& AppendScore(Data& data, std::int32_t value);
    static Data& AppendCurrentFudBalance(Data& data);
    static Data& AppendIsRevive(Data& data);
    // True in both modes; "game_mode" tells them apart.
    static Data& AppendIsMultiplayer(Data& data);
    // "exempt" for an ads-free player, else the ad state's ready text.
    static Data& AppendAdReady(Data& data);
    static Data& AppendAdNoFillCause(Data& data);
    static Data& AppendRVReady(Data& data);
    static Data& AppendRVNoFillCause(Data& data);
    static Data& AppendPlayerUIInteraction(Data& data, const std::string& interaction);
    static Data& AppendItemID(Data& data, const std::string& itemID);
    static Data& AppendTotalAttempts(Data& data, std::int32_t value);
    static Data& AppendTotalFudsSpent(Data& data);
    static Data& AppendDeviceTotalRAM(Data& data);
    static Data& AppendDeviceIsTablet(Data& data);
    static Data& AppendDeviceBrand(Data& data);
    static Data& AppendPerfFPS(Data& data);
    static Data& AppendPerfRAM(Data& data);
    static Data& AppendPerfPing(Data& data);
    static Data& AppendCustom(Data& data, const std::string& key, Value value);

    // Device facts as the events and dimensions report them.
    static float DeviceTotalRAM();
    static bool DeviceIsTablet();
    static std::string DeviceBrand();
};

}  // namespace Vornak
