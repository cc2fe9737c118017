/*
 * Writes single attributes into an event's map under fixed keys. The appenders pass through Put,
 * which sets the key and hands back the same map, so calls can be chained. Some take the value
 * from the caller; others read it at the moment of the call from the saves, the session, the
 * current game, the ad readings, the local config or the device facts. The map is changed in
 * place, and no state is kept here between calls.
 */
#include "game/frame/analytics/AnalyticsEventDataExtension.h"

#include "core/device/DeviceDimensions.h"
#include "framework/ambit/ObjectDescription.h"
#include "game/frame/analytics/AdsReadings.h"
#include "game/frame/analytics/AnalyticsGame.h"
#include "game/frame/analytics/AnalyticsSession.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/global/SavesController.h"

#include <any>

namespace Vornak {
namespace {

using Data = AnalyticsEventDataExtension::Data;
using Quellix::Ambit::ObjectDescription;
using Quellix::Ostrel::DeviceDimension;
using Quellix::Ostrel::DeviceDimensions;
using Quellix::Quvads::AdLoadState;
using Quellix::Quvads::AdReadyState;

// Returns the reference it was given, not a copy, so the result is valid only as long as the
// caller's map.
Data& Put(Data& data, const char* key, AnalyticsEventDataExtension::Value value) {
    data.Set(key, std::move(value));
    return data;
}

// -1 is a time not measured.
std::string AdTimeText(float seconds) {
    // The comparison is exact: only -1 becomes "unknown", and 0 is reported as a measured time.
    // Both branches give text, so the attribute keeps one type whether or not the time is known.
    return seconds == -1 ? std::string("unknown") : Quellix::Analytics::AnalyticsValue(seconds).ToText();
}

// The ads-free check comes first and hides the real state, so an ads-free player reports the
// Exempt text even while an ad is loaded.
std::string ReadyText(const AdLoadState& state) {
    return Global::SavesController::IsAdsFree() ? ObjectDescription::GetDescription(AdReadyState::Exempt)
                                                : state.AdReadyStateString();
}

// The pointer form of any_cast yields null instead of throwing when the value is empty or of
// another type. The match is exact: a total RAM held as a double would not convert to float but
// give the fallback.
template <class T>
T Fact(DeviceDimension dimension, T fallback) {
    const std::any value = DeviceDimensions::QueryValue(dimension);
    const T* typed = std::any_cast<T>(&value);
    return typed != nullptr ? *typed : fallback;
}

}  // namespace

Data& AnalyticsEventDataExtension::AppendFlightVersion(Data& data) {
    engine::Ref<Config::SharedAppConfig> config;
    // The lookup fills the reference as it succeeds, so the config is dereferenced only on the
    // true branch. Without a local config the flight is reported as 0.
    return Put(data, "flight", Config::SharedAppConfig::TryGetLocalConfig(config) ? config->FlightVersion : 0);
}

Data& AnalyticsEventDataExtension::AppendGameMode(Data& data) {
    // The mode is sent as its description text, not its number.
    return Put(data, "game_mode", ObjectDescription::GetDescription(AnalyticsGame::CurrentGameMode()));
}

Data& AnalyticsEventDataExtension::AppendType(Data& data, Value value) { return Put(data, "type", std::move(value)); }
Data& AnalyticsEventDataExtension::AppendValue(Data& data, double value) { return Put(data, "value", value); }
Data& AnalyticsEventDataExtension::AppendReward(Data& data, const std::string& value) {
    return Put(data, "reward", value);
}
Data& AnalyticsEventDataExtension::AppendItemsGained(Data& data, std::int32_t value) {
    return Put(data, "items_gained", value);
}
Data& AnalyticsEventDataExtension::AppendState(Data& data, Value value) { return Put(data, "state", std::move(value)); }
Data& AnalyticsEventDataExtension::AppendTimeAmountInSeconds(Data& data, float value) {
    return Put(data, "time_sec", value);
}
Data& AnalyticsEventDataExtension::AppendPerfTimeLoadingAmountInSeconds(Data& data, double value) {
    return Put(data, "perf_loading_time", value);
}
// A constant, not a query of the device's notification permission.
Data& AnalyticsEventDataExtension::AppendPushNotificationEnabled(Data& data) { return Put(data, "isPN", false); }
Data& AnalyticsEventDataExtension::AppendCount(Data& data, std::int32_t value) { return Put(data, "count", value); }
Data& AnalyticsEventDataExtension::AppendCountToday(Data& data, std::int32_t value) {
    return Put(data, "count_today", value);
}
Data& AnalyticsEventDataExtension::AppendDaysOfPlaying(Data& data) {
    return Put(data, "day_of_playing", AnalyticsSession::SessionNumberOfDays());
}
Data& AnalyticsEventDataExtension::AppendPlayerSessionCount(Data& data) {
    return Put(data, "session_count", Global::SavesController::SessionCount());
}
Data& AnalyticsEventDataExtension::AppendPlayerSessionCountToday(Data& data) {
    return Put(data, "session_count_today", AnalyticsSession::SessionCountToday());
}
Data& AnalyticsEventDataExtension::AppendNetwork(Data& data, Value value) {
    return Put(data, "network", std::move(value));
}
// Only an absent value becomes "unknown"; an empty string is kept as it is.
Data& AnalyticsEventDataExtension::AppendSource(Data& data, const std::optional<std::string>& value) {
    return Put(data, "source", value.value_or("unknown"));
}
// The ad events replace an absent error with "none" before they call this, so "unknown" does not
// appear in them through this path.
Data& AnalyticsEventDataExtension::AppendErrorString(Data& data, const std::optional<std::string>& value) {
    return Put(data, "error_string", value.value_or("unknown"));
}

Data& AnalyticsEventDataExtension::AppendAdTimeTrackingAttributes(Data& data,
                                                                  const Quellix::Quvads::AdProvider* provider) {
    // Returning the map untouched leaves both keys out, which differs from the "unknown" written
    // when a provider exists but has measured nothing.
    if (provider == nullptr) return data;
    Put(data, "ad_fill_time", AdTimeText(provider->FillTimeElapsed()));
    return Put(data, "ad_wait_time", AdTimeText(provider->WaitTimeElapsed()));
}

Data& AnalyticsEventDataExtension::AppendSkinID(Data& data, const std::string& skinID) {
    return Put(data, "skin_id", skinID);
}
Data& AnalyticsEventDataExtension::AppendPrevSkinID(Data& data, const std::string& skinID) {
    return Put(data, "prev_skin_id", skinID);
}
Data& AnalyticsEventDataExtension::AppendTotalSkins(Data& data, std::int32_t totalSkins) {
    return Put(data, "total_skins", totalSkins);
}
// Shares the key "skin_id" with AppendSkinID, so using both on one map keeps only the later value.
Data& AnalyticsEventDataExtension::AppendCurrentSkinID(Data& data) {
    return Put(data, "skin_id", Global::SavesController::CurrentSkinID());
}
Data& AnalyticsEventDataExtension::AppendGameCount(Data& data) {
    return Put(data, "game_count", Global::SavesController::GameCount());
}
Data& AnalyticsEventDataExtension::AppendGamesCountToday(Data& data) {
    return Put(data, "game_count_today", AnalyticsGame::GameCountToday());
}
Data& AnalyticsEventDataExtension::AppendPlayerLevel(Data& data) {
    return Put(data, "player_level", AnalyticsGame::CurrentUserLevel());
}
Data& AnalyticsEventDataExtension::AppendScore(Data& data, std::int32_t value) { return Put(data, "score", value); }
Data& AnalyticsEventDataExtension::AppendCurrentFudBalance(Data& data) {
    return Put(data, "fud_bal", Global::SavesController::FudBalance());
}
Data& AnalyticsEventDataExtension::AppendIsRevive(Data& data) {
    return Put(data, "is_revive", AnalyticsGame::DidReviveInCurrentGame());
}
Data& AnalyticsEventDataExtension::AppendIsMultiplayer(Data& data) { return Put(data, "is_multiplayer", true); }

Data& AnalyticsEventDataExtension::AppendAdReady(Data& data) {
    return Put(data, "ad_ready", ReadyText(AdsReadings::InterstitialAdState()));
}
// Not covered by the ads-free rule of AppendAdReady: an ads-free player reports exempt readiness
// along with whatever cause the interstitial reader gives.
Data& AnalyticsEventDataExtension::AppendAdNoFillCause(Data& data) {
    return Put(data, "ad_nofill_cause", AdsReadings::InterstitialAdState().AdNoFillCauseString());
}
Data& AnalyticsEventDataExtension::AppendRVReady(Data& data) {
    // Before the ads facade has set its readers this is the not-met state, unless the player is
    // ads-free, in which case it is still the exempt text.
    return Put(data, "rv_ready", ReadyText(AdsReadings::RewardedVideoAdState()));
}
Data& AnalyticsEventDataExtension::AppendRVNoFillCause(Data& data) {
    return Put(data, "rv_nofill_cause", AdsReadings::RewardedVideoAdState().AdNoFillCauseString());
}

Data& AnalyticsEventDataExtension::AppendPlayerUIInteraction(Data& data, const std::string& interaction) {
    return Put(data, "player_choice", interaction);
}
Data& AnalyticsEventDataExtension::AppendItemID(Data& data, const std::string& itemID) {
    return Put(data, "item_id", itemID);
}
Data& AnalyticsEventDataExtension::AppendTotalAttempts(Data& data, std::int32_t value) {
    return Put(data, "total_attempts", value);
}
Data& AnalyticsEventDataExtension::AppendTotalFudsSpent(Data& data) {
    return Put(data, "total_fud_spent", Global::SavesController::TotalFudSpent());
}
Data& AnalyticsEventDataExtension::AppendDeviceTotalRAM(Data& data) {
    return Put(data, "device_total_ram", DeviceTotalRAM());
}
Data& AnalyticsEventDataExtension::AppendDeviceIsTablet(Data& data) { return Put(data, "is_tablet", DeviceIsTablet()); }
Data& AnalyticsEventDataExtension::AppendDeviceBrand(Data& data) { return Put(data, "device_brand", DeviceBrand()); }
Data& AnalyticsEventDataExtension::AppendPerfFPS(Data& data) {
    return Put(data, "perf_fps", AnalyticsGame::InGameAverageFPS());
}
Data& AnalyticsEventDataExtension::AppendPerfRAM(Data& data) {
    return Put(data, "perf_ram", AnalyticsGame::InGameAverageRAM());
}
Data& AnalyticsEventDataExtension::AppendPerfPing(Data& data) {
    return Put(data, "perf_ping", AnalyticsGame::InGameAveragePing());
}
// For keys without an appender of their own. A key equal to a fixed one, such as "state", replaces
// that attribute's value.
Data& AnalyticsEventDataExtension::AppendCustom(Data& data, const std::string& key, Value value) {
    data.Set(key, std::move(value));
    return data;
}

// The fallbacks are ordinary values: 0 RAM, not a tablet, or an empty brand can mean that the fact
// could not be read.
float AnalyticsEventDataExtension::DeviceTotalRAM() { return Fact<float>(DeviceDimension::TotalRAM, 0.0f); }
bool AnalyticsEventDataExtension::DeviceIsTablet() { return Fact<bool>(DeviceDimension::IsTablet, false); }
std::string AnalyticsEventDataExtension::DeviceBrand() {
    return Fact<std::string>(DeviceDimension::DeviceBrand, std::string());
}

}  // namespace Vornak
