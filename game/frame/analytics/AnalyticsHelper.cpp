/*
 * Builds the game's analytics events and returns them; no builder sends anything. Each starts,
 * directly or through a helper, from the shared basic attributes, appends its own and wraps the
 * map with a name and a category. The ad builders all lead into one CreateAdEvent, and the
 * full-screen ones add more to the finished event. Most values are read at the moment of the call,
 * so a builder must run after the change it reports and before those figures are reset. The total
 * ad impressions instead come from a copy loaded once per engine.
 */
#include "game/frame/analytics/AnalyticsHelper.h"

#include "engine/time/Time.h"
#include "framework/ambit/ObjectDescription.h"
#include "game/frame/analytics/AdsReadings.h"
#include "game/frame/analytics/AnalyticsEventDataExtension.h"
#include "game/frame/analytics/AnalyticsGame.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>

namespace Vornak {
namespace {

using E = AnalyticsEventDataExtension;
using Global::AdImpressionData;
using Global::SavesController;
using Quellix::Ambit::ObjectDescription;
using Quellix::Analytics::AnalyticsEvent;
using Quellix::Analytics::AnalyticsEventData;

// The categories group the events: rounds, skins and currency here, then app launches and exits,
// screen interactions, rating and sharing, and last the ad events.
constexpr const char* kGameplay = "Gameplay";
constexpr const char* kHeartbeat = "Heartbeat";
constexpr const char* kUI = "UI";
constexpr const char* kMarketing = "Marketing";
constexpr const char* kLTV = "LTV";

struct ImpressionCopy {
    AdImpressionData data;
};

// Loads the impression record on first use and then serves the kept copy. The saves are not read
// again here, so the ad events' "count" follows this copy and not later writes to the saved
// record.
ImpressionCopy& Copy() {
    return Global::EngineScoped<ImpressionCopy>::GetOrMake([] {
        auto copy = std::make_unique<ImpressionCopy>();
        // A player without a saved record starts from a default one.
        copy->data = SavesController::AdImpressions().value_or(AdImpressionData{});
        // Stored back at once, so that the saves hold a record from the first use on even when
        // none was there.
        SavesController::SetAdImpressions(copy->data);
        return copy;
    });
}

// Takes the map by value and moves it on. Callers move theirs in, so they must append everything
// before this call.
AnalyticsEvent Event(const char* name, const char* category, AnalyticsEventData data) {
    return AnalyticsEvent(name, category, std::move(data));
}

// Leaving to another app and quitting share one event name; only the "type" text tells them apart.
AnalyticsEvent AppExit(const char* type, float sessionTime) {
    AnalyticsEventData data = AnalyticsHelper::CreateEventWithBasicAttributes();
    E::AppendType(data, type);
    E::AppendTimeAmountInSeconds(data, sessionTime);
    return Event(AnalyticsHelper::APP_EXIT_EVENT_NAME, kHeartbeat, std::move(data));
}

// The attributes the popup and menu events share, "source" aside.
AnalyticsEventData Interaction(const std::string& state, const std::string& id, const std::string& reward,
                               std::int32_t rewardCount, const std::string& playerChoice, double loadTime,
                               float timeSec) {
    // The texts come in already described, which lets popups and menus with their different
    // enumerations share this code.
    AnalyticsEventData data = AnalyticsHelper::CreateEventWithBasicAttributes();
    E::AppendState(data, state);
    E::AppendType(data, id);
    // Written even when there is no reward, so an empty text and a count of 0 are reported instead
    // of missing keys.
    E::AppendReward(data, reward);
    E::AppendItemsGained(data, rewardCount);
    E::AppendPlayerUIInteraction(data, playerChoice);
    E::AppendPerfTimeLoadingAmountInSeconds(data, loadTime);
    E::AppendTimeAmountInSeconds(data, timeSec);
    return data;
}

// The ad states and the readiness the game events carry.
void AppendAdStates(AnalyticsEventData& data) {
    E::AppendAdReady(data);
    E::AppendRVReady(data);
    E::AppendAdNoFillCause(data);
    E::AppendRVNoFillCause(data);
}

}  // namespace

// The reference points into the per-engine copy; the first call loads it and may write to the
// saves.
const AdImpressionData& AnalyticsHelper::AdImpressions() { return Copy().data; }

// The base of the events built here. Because the map keeps the order of first appending, these
// keys come first in each event, and a builder that sets one again changes its value but not its
// place.
AnalyticsEventData AnalyticsHelper::CreateEventWithBasicAttributes() {
    AnalyticsEventData data = CreateEventData();
    E::AppendFlightVersion(data);
    E::AppendGameCount(data);
    // The lifetime counts of games and sessions come from the saves, while the counts of today
    // come from the game and session trackers.
    E::AppendGamesCountToday(data);
    E::AppendPlayerSessionCount(data);
    E::AppendPlayerSessionCountToday(data);
    E::AppendPlayerLevel(data);
    E::AppendCurrentFudBalance(data);
    E::AppendDaysOfPlaying(data);
    E::AppendGameMode(data);
    return data;
}

AnalyticsEvent AnalyticsHelper::CreateGameStartEvent() {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    // The basic attributes already hold the mode, so this sets the same key again without adding a
    // second entry.
    E::AppendGameMode(data);
    AppendAdStates(data);
    // The load time must be known by now; an event built before the round has finished loading
    // reports whatever the tracker holds then.
    E::AppendPerfTimeLoadingAmountInSeconds(data, AnalyticsGame::GameLoadingTime());
    E::AppendCurrentSkinID(data);
    E::AppendIsRevive(data);
    E::AppendIsMultiplayer(data);
    return Event("Game_Start", kGameplay, std::move(data));
}

// Reports the finished round from the live trackers, so it has to be built before the next round
// resets or overwrites them. Unlike the start event it carries duration, score and the averages
// for frame rate, memory and ping.
AnalyticsEvent AnalyticsHelper::CreateGameEndEvent() {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendGameMode(data);
    // The appender takes a float, hence the explicit narrowing.
    E::AppendTimeAmountInSeconds(data, static_cast<float>(AnalyticsGame::CurrentGameDuration()));
    AppendAdStates(data);
    E::AppendPerfTimeLoadingAmountInSeconds(data, AnalyticsGame::GameLoadingTime());
    E::AppendPerfFPS(data);
    E::AppendPerfRAM(data);
    // The score of a round is the number of fuds earned in it, not a separate figure.
    E::AppendScore(data, AnalyticsGame::CurrentFudsEarned());
    E::AppendCurrentSkinID(data);
    E::AppendIsRevive(data);
    // Repeats a basic attribute: the value is set again in its early place, not after the score.
    E::AppendPlayerLevel(data);
    E::AppendPerfPing(data);
    E::AppendIsMultiplayer(data);
    return Event("Game_Complete", kGameplay, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreateSkinChangeEvent(const std::string& skinID, const std::string& prevSkinID,
                                                      std::int32_t totalSkin) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendSkinID(data, skinID);
    E::AppendPrevSkinID(data, prevSkinID);
    E::AppendTotalSkins(data, totalSkin);
    return Event("Skin_Changed", kGameplay, std::move(data));
}

// The caller describes the purchase, but the purchase counts and the total spent are read here.
// They include this purchase only if it was recorded before the call. An absent source is reported
// as "unknown".
AnalyticsEvent AnalyticsHelper::CreateSoftCurrencyPurchaseEvent(double value, const std::string& type,
                                                                const std::string& state, const Text& source,
                                                                const std::string& itemID, std::int32_t itemsGained,
                                                                const std::string& softCurrencyType) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendItemID(data, itemID);
    E::AppendType(data, type);
    E::AppendState(data, state);
    E::AppendValue(data, value);
    E::AppendSource(data, source);
    // The lifetime count, from the saves; the next line adds the day's count from the game
    // tracker.
    E::AppendCount(data, SavesController::SoftCurrencyPurchaseCount());
    E::AppendCountToday(data, AnalyticsGame::CuurentSoftCurrencyPurchase());
    E::AppendItemsGained(data, itemsGained);
    E::AppendTotalFudsSpent(data);
    E::AppendCustom(data, "soft_currency_type", softCurrencyType);
    return Event("Soft_Currency_Purchase", kGameplay, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreateSkinUnlockedEvent(const std::string& skinID, const std::string& methodName,
                                                        std::int32_t reqCount, std::int32_t totalSkins) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendSkinID(data, skinID);
    E::AppendCustom(data, "method", methodName);
    // A number under a key of its own, meaning what the unlock required; the text under "method"
    // is needed to interpret it.
    E::AppendCustom(data, "requirement", reqCount);
    E::AppendTotalSkins(data, totalSkins);
    return Event("Skin_Unlocked", kGameplay, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreateDailyLoginCollectEvent(std::int32_t amountCollected) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendCustom(data, "amount", amountCollected);
    return Event("Daily_Login_Collect", kGameplay, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreateAppExitEvent(float sessionTime) { return AppExit("multitask", sessionTime); }

AnalyticsEvent AnalyticsHelper::CreateAppForceQuitEvent(float sessionTime) {
    return AppExit("force_quit", sessionTime);
}

AnalyticsEvent AnalyticsHelper::CreateAppLaunchEvent(AppLaunchType type) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendType(data, ObjectDescription::GetDescription(type));
    // A return by multitasking did not start the app, so it reports 0. Other launches report
    // seconds since the engine started, which makes the value depend on when this is called:
    // called 3.5 seconds in, it gives 3.5.
    E::AppendPerfTimeLoadingAmountInSeconds(
        data, type == AppLaunchType::Multitask ? 0.0 : engine::Time::realtimeSinceStartupAsDouble());
    E::AppendPushNotificationEnabled(data);
    return Event(APP_LAUNCH_EVENT_NAME, kHeartbeat, std::move(data));
}

// The device facts go out with this event and not with the ordinary launch event. A fact that
// could not be read appears as its fallback, for example 0 RAM.
AnalyticsEvent AnalyticsHelper::CreateFirstAppLaunchEvent() {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendDeviceTotalRAM(data);
    E::AppendDeviceIsTablet(data);
    E::AppendDeviceBrand(data);
    return Event(FIRST_LAUNCH_EVENT_NAME, kHeartbeat, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreatePlayerUIInteractEvent(EventPopupID popupID, EventPopupState state,
                                                            const std::string& reward, std::int32_t rewardCount,
                                                            const std::string& playerChoice, double loadTime,
                                                            float timeSec, const Text& source) {
    // The popup becomes "type" and its state "state". Showing the title settings, for instance,
    // gives type "Settings" and state "show".
    AnalyticsEventData data =
        Interaction(ObjectDescription::GetDescription(state), ObjectDescription::GetDescription(popupID), reward,
                    rewardCount, playerChoice, loadTime, timeSec);
    // Popup events alone get a source, appended after the shared attributes; menu events have no
    // such key, not even as "unknown".
    E::AppendSource(data, source);
    return Event(UI_INTERACTION_EVENT_NAME, kUI, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreateMenuInteractEvent(EventMenuID menuID, EventMenuState state,
                                                        const std::string& reward, std::int32_t rewardCount,
                                                        const std::string& playerChoice, double loadTime,
                                                        float timeSec) {
    // The temporary map is passed straight on, since a menu event adds nothing to the shared
    // attributes.
    return Event(MENU_INTERACTION_EVENT_NAME, kUI,
                 Interaction(ObjectDescription::GetDescription(state), ObjectDescription::GetDescription(menuID),
                             reward, rewardCount, playerChoice, loadTime, timeSec));
}

AnalyticsEvent AnalyticsHelper::CreateRateUsEvent(std::int32_t attempts, const std::string& state) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    E::AppendState(data, state);
    // The number comes from the caller; no attempt is counted here.
    E::AppendTotalAttempts(data, attempts);
    return Event(RATE_ATTEMPT_EVENT_NAME, kMarketing, std::move(data));
}

AnalyticsEvent AnalyticsHelper::CreatePlayerDidShareScoreEvent(const std::string& network, const std::string& state,
                                                               const Text& source) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    // The network goes under "method", the key that skin unlocks use for the way of unlocking, and
    // not under the "network" key of the ad events.
    E::AppendCustom(data, "method", network);
    E::AppendState(data, state);
    E::AppendSource(data, source);
    return Event(PLAYER_SHARED_EVENT_NAME, kMarketing, std::move(data));
}

// The common end of every ad event. Both kinds of callers arrive here: those that pass a provider,
// whose name and value are taken, and the impression events, which pass the network's name and
// value themselves.
AnalyticsEvent AnalyticsHelper::CreateAdEvent(const std::string& adNetwork, double eventValue, AdEventState state,
                                              const Text& source, const std::string& eventName,
                                              std::int32_t impressionCount, std::int32_t impressionCountToday,
                                              std::int32_t /*priority*/, const Text& errorString, bool /*isLegacy*/,
                                              bool /*isLegacyWaterfall*/) {
    AnalyticsEventData data = CreateEventWithBasicAttributes();
    // Settles an absent error as "none" before the appender could turn it into "unknown", so a
    // successful impression reads "none".
    E::AppendErrorString(data, errorString.value_or("none"));
    E::AppendNetwork(data, adNetwork);
    E::AppendSource(data, source);
    E::AppendState(data, ObjectDescription::GetDescription(state));
    // Scaled by a thousand for all ad events, so a value of 0.25 is reported as 250. Callers must
    // pass the unscaled value, or it is multiplied twice.
    E::AppendValue(data, eventValue * 1000);
    E::AppendCount(data, impressionCount);
    E::AppendCountToday(data, impressionCountToday);
    // The name is a string chosen by the caller, so the event is constructed directly; the local
    // helper takes only a character pointer.
    return AnalyticsEvent(eventName, kLTV, std::move(data));
}

// Unpacks the provider for the other overload. Take care with the order: today's count comes last
// here but directly after the total count there, and both are plain integers that the compiler
// would not tell apart.
AnalyticsEvent AnalyticsHelper::CreateAdEvent(const AdProvider& provider, AdEventState state, const Text& source,
                                              const std::string& eventName, std::int32_t impressionCount,
                                              const Text& errorString, bool isLegacy, bool isLegacyWaterfall,
                                              std::int32_t impressionCountToday) {
    return CreateAdEvent(provider.Name, provider.EventValue, state, source, eventName, impressionCount,
                         impressionCountToday, provider.Priority, errorString, isLegacy, isLegacyWaterfall);
}

AnalyticsEvent AnalyticsHelper::CreateBannerAdEvent(const AdProvider& provider, AdEventState state, const Text& source,
                                                    const Text& errorString, bool isLegacy, bool isLegacyWaterfall) {
    // Provider-based events report the total count with a fixed 0 for today; the impression events
    // further down pass the day's real count.
    return CreateAdEvent(provider, state, source, BANNER_AD_EVENT_NAME, AdImpressions().TotalBannerImpressions,
                         errorString, isLegacy, isLegacyWaterfall, 0);
}

AnalyticsEvent AnalyticsHelper::CreateInterstitialAdEvent(const AdProvider& provider, AdEventState state,
                                                          const Text& source, const Text& errorString, bool isLegacy,
                                                          bool isLegacyWaterfall) {
    AnalyticsEvent event =
        CreateAdEvent(provider, state, source, INTERSTITIAL_EVENT_NAME, AdImpressions().TotalInterstitialImpressions,
                      errorString, isLegacy, isLegacyWaterfall, 0);
    // Appended to the map inside the finished event, so the times follow the common ad attributes.
    // The provider is a reference here, so both keys are present, as "unknown" when not measured.
    E::AppendAdTimeTrackingAttributes(*event.EventData, &provider);
    return event;
}

AnalyticsEvent AnalyticsHelper::CreateRewardedVideoEvent(const AdProvider& provider, AdEventState state,
                                                         const Text& source, const Text& errorString, bool isLegacy,
                                                         bool isLegacyWaterfall) {
    AnalyticsEvent event =
        CreateAdEvent(provider, state, source, REWARDED_VIDEO_EVENT_NAME, AdImpressions().TotalRVImpressions,
                      errorString, isLegacy, isLegacyWaterfall, 0);
    // Same steps as the interstitial event, but with the rewarded name and total. A reward is not
    // part of this event; only the impression variant carries one.
    E::AppendAdTimeTrackingAttributes(*event.EventData, &provider);
    return event;
}

AnalyticsEvent AnalyticsHelper::CreateBannerAdImpressionEvent(const std::string& networkName, double eventValue,
                                                              const Text& source, std::int32_t priority, bool isLegacy,
                                                              bool isLegacyWaterfall) {
    // An impression has happened by definition, so the state is fixed to Success and the error is
    // left empty. Both counts are read now and include this impression only if it was counted
    // before.
    return CreateAdEvent(networkName, eventValue, AdEventState::Success, source, BANNER_AD_EVENT_NAME,
                         AdImpressions().TotalBannerImpressions, AdsReadings::TotalBannerAdImpressionsToday(), priority,
                         std::nullopt, isLegacy, isLegacyWaterfall);
}

// The network name and value are given separately because the provider may be null; it serves only
// for the priority and the ad times.
AnalyticsEvent AnalyticsHelper::CreateInterstitialAdImpressionEvent(const std::string& networkName, double eventValue,
                                                                    const Text& source, const AdProvider* provider,
                                                                    bool isLegacy, bool isLegacyWaterfall) {
    AnalyticsEvent event =
        CreateAdEvent(networkName, eventValue, AdEventState::Success, source, INTERSTITIAL_EVENT_NAME,
                      AdImpressions().TotalInterstitialImpressions, AdsReadings::TotalInterstitialAdImpressionsToday(),
                      provider != nullptr ? provider->Priority : 0, std::nullopt, isLegacy, isLegacyWaterfall);
    // With a null provider this adds nothing, so the event goes out without the two time keys.
    E::AppendAdTimeTrackingAttributes(*event.EventData, provider);
    return event;
}

AnalyticsEvent AnalyticsHelper::CreateRewardedAdImpressionEvent(const std::string& networkName, double eventValue,
                                                                const Text& source, const AdProvider* provider,
                                                                const std::string& reward, std::int32_t itemsGained,
                                                                bool isLegacy, bool isLegacyWaterfall) {
    // The rewarded totals and today's count come from two places, the impression copy and the ad
    // readings; before readers are set, today's count is 0.
    AnalyticsEvent event =
        CreateAdEvent(networkName, eventValue, AdEventState::Success, source, REWARDED_VIDEO_EVENT_NAME,
                      AdImpressions().TotalRVImpressions, AdsReadings::TotalRVAdImpressionsToday(),
                      provider != nullptr ? provider->Priority : 0, std::nullopt, isLegacy, isLegacyWaterfall);
    E::AppendAdTimeTrackingAttributes(*event.EventData, provider);
    // The reward keys are added last, after the ad times if there are any. They are written even
    // for an empty reward or 0 items.
    E::AppendReward(*event.EventData, reward);
    E::AppendItemsGained(*event.EventData, itemsGained);
    return event;
}

}  // namespace Vornak
