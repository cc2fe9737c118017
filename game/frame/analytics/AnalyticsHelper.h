/*
 * Static factories turn one moment of play, of the app's life or of an ad into a finished event,
 * returned by value for the caller to send. Attributes gather in an event data object first,
 * either an empty one or one that already holds the basic set. Ad events come in two kinds: those
 * built from a provider and a state, which cover attempts, successes and failures, and the
 * impression events, which take the network name and the earned value directly. The ad factories
 * meet in the CreateAdEvent overloads, where the ad format is just the event name passed in.
 */
#pragma once
// Builds every game analytics event: its name, its category and its
// attributes, the basic ones first (flight, game_count, game_count_today,
// session_count, session_count_today, player_level, fud_bal,
// day_of_playing, game_mode) and then the event's own. The hub is the only
// user.
//
// Ad events count the stored impression totals of a copy read once per run
// (the first time an ad event is built); the ads facade adds to the stored
// record without touching the copy, so the totals reported in a run are
// those of its start.

#include "framework/ads/AdProvider.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "game/frame/analytics/AnalyticsEnums.h"
#include "game/frame/global/SavesController.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vornak {

namespace AnalyticsHelperTypes {
// Numbering starts at 1, so a zero-initialised value matches none of the states.
enum class AdEventState : std::int32_t { Attempt = 1, Success = 2, Fail = 3 };
// Two texts exist for each state: the enumerator's own name, such as "Attempt", and the lower-case
// description, such as "attempt". They are separate lists, so a new state has to be entered in
// both.
VORNAK_ENUM_NAMES(AdEventState, Attempt, Success, Fail)
VORNAK_ENUM_DESCRIPTIONS(AdEventState, {AdEventState::Attempt, "attempt"}, {AdEventState::Success, "success"},
                         {AdEventState::Fail, "fail"})
}  // namespace AnalyticsHelperTypes

// The class holds no data of its own and serves as a scope for the factories. Results are values,
// so a caller may keep or alter an event without affecting later ones.
class AnalyticsHelper {
public:
    using AdEventState = AnalyticsHelperTypes::AdEventState;
    using AnalyticsEvent = Quellix::Analytics::AnalyticsEvent;
    using AnalyticsEventData = Quellix::Analytics::AnalyticsEventData;
    using AdProvider = Quellix::Quvads::AdProvider;
    using Text = std::optional<std::string>;

    // These texts are the names under which events are recorded. Changing one splits its history
    // into two unrelated series, even though the code still builds.
    static constexpr const char* APP_EXIT_EVENT_NAME = "App_Exit";
    static constexpr const char* APP_LAUNCH_EVENT_NAME = "App_Launch";
    static constexpr const char* FIRST_LAUNCH_EVENT_NAME = "First_Launch";
    static constexpr const char* MULTITASK_LOCAL_NOTIF = "multitask_";  // not used
    // The ad format is told apart by these names alone, since the generic CreateAdEvent takes the
    // event name as plain text and has no format argument.
    static constexpr const char* BANNER_AD_EVENT_NAME = "LTV_Ad_Banner";
    static constexpr const char* INTERSTITIAL_EVENT_NAME = "LTV_Ad_Interstitial";
    static constexpr const char* REWARDED_VIDEO_EVENT_NAME = "LTV_Ad_Video";
    // Here the constant speaks of UI while the recorded name says popup, so search reports for the
    // text and not for the constant.
    static constexpr const char* UI_INTERACTION_EVENT_NAME = "Interact_With_Popup";
    static constexpr const char* MENU_INTERACTION_EVENT_NAME = "Interact_With_Menu";
    static constexpr const char* RATE_ATTEMPT_EVENT_NAME = "Rate_Us";
    static constexpr const char* PLAYER_SHARED_EVENT_NAME = "Social_Share";

    // With the constructor deleted, an attempt to create an instance fails at compile time.
    AnalyticsHelper() = delete;

    // Starts from nothing: an event built on this data lacks the basic attributes unless they are
    // added separately. Use CreateEventWithBasicAttributes where they are wanted.
    static AnalyticsEventData CreateEventData() { return {}; }
    static AnalyticsEventData CreateEventWithBasicAttributes();

    // Neither game event takes an argument, so what they report can come only from state held
    // elsewhere at the time of the call. The order of the call relative to updates of the counters
    // therefore matters.
    static AnalyticsEvent CreateGameStartEvent();
    static AnalyticsEvent CreateGameEndEvent();
    // The new skin comes first and the previous one second. Both are plain strings, so swapped
    // arguments compile and reverse the change in the reports.
    static AnalyticsEvent CreateSkinChangeEvent(const std::string& skinID, const std::string& prevSkinID,
                                                std::int32_t totalSkin);
    // Type, state, item and currency are all strings told apart by position only. The source is
    // the one optional text here; pass nullopt when the purchase has no known origin.
    static AnalyticsEvent CreateSoftCurrencyPurchaseEvent(double value, const std::string& type,
                                                          const std::string& state, const Text& source,
                                                          const std::string& itemID, std::int32_t itemsGained,
                                                          const std::string& softCurrencyType);
    // The required count comes before the total of skins, and both are 32-bit integers, so the
    // compiler cannot catch a swap.
    static AnalyticsEvent CreateSkinUnlockedEvent(const std::string& skinID, const std::string& methodName,
                                                  std::int32_t reqCount, std::int32_t totalSkins);
    static AnalyticsEvent CreateDailyLoginCollectEvent(std::int32_t amountCollected);
    static AnalyticsEvent CreateAppExitEvent(float sessionTime);
    // The length is passed in and not read from the running session, which lets a value kept from
    // an earlier run be reported.
    static AnalyticsEvent CreateAppForceQuitEvent(float sessionTime);
    static AnalyticsEvent CreateAppLaunchEvent(AppLaunchType type);
    static AnalyticsEvent CreateFirstAppLaunchEvent();
    // The reward and the player's choice are not optional, so a popup without them still needs
    // some string for each. The load time is a double and the time in seconds a float; they stand
    // side by side and convert silently if exchanged.
    static AnalyticsEvent CreatePlayerUIInteractEvent(EventPopupID popupID, EventPopupState state,
                                                      const std::string& reward, std::int32_t rewardCount,
                                                      const std::string& playerChoice, double loadTime, float timeSec,
                                                      const Text& source);
    // Mirrors the popup event without a source. Menus have their own ID and state enums, so a
    // popup's ID cannot be passed here by mistake.
    static AnalyticsEvent CreateMenuInteractEvent(EventMenuID menuID, EventMenuState state, const std::string& reward,
                                                  std::int32_t rewardCount, const std::string& playerChoice,
                                                  double loadTime, float timeSec);
    static AnalyticsEvent CreateRateUsEvent(std::int32_t attempts, const std::string& state);
    static AnalyticsEvent CreatePlayerDidShareScoreEvent(const std::string& network, const std::string& state,
                                                         const Text& source);

    // The core of every ad event; priority and the legacy flags are not used.
    static AnalyticsEvent CreateAdEvent(const std::string& adNetwork, double eventValue, AdEventState state,
                                        const Text& source, const std::string& eventName, std::int32_t impressionCount,
                                        std::int32_t impressionCountToday, std::int32_t priority,
                                        const Text& errorString, bool isLegacy, bool isLegacyWaterfall);
    // With the provider's name and event value.
    static AnalyticsEvent CreateAdEvent(const AdProvider& provider, AdEventState state, const Text& source,
                                        const std::string& eventName, std::int32_t impressionCount,
                                        const Text& errorString, bool isLegacy, bool isLegacyWaterfall,
                                        std::int32_t impressionCountToday);
    // No impression count is asked for, although CreateAdEvent needs one, so the caller does not
    // have to know the totals. The error text is optional and has meaning for a failed state; the
    // two trailing flags may be left out.
    static AnalyticsEvent CreateBannerAdEvent(const AdProvider& provider, AdEventState state, const Text& source,
                                              const Text& errorString, bool isLegacy = false,
                                              bool isLegacyWaterfall = false);
    // Takes the same arguments as the banner and rewarded versions, so calling the wrong one
    // compiles and files the event under another ad format.
    static AnalyticsEvent CreateInterstitialAdEvent(const AdProvider& provider, AdEventState state, const Text& source,
                                                    const Text& errorString, bool isLegacy = false,
                                                    bool isLegacyWaterfall = false);
    static AnalyticsEvent CreateRewardedVideoEvent(const AdProvider& provider, AdEventState state, const Text& source,
                                                   const Text& errorString, bool isLegacy = false,
                                                   bool isLegacyWaterfall = false);
    // An impression has no state argument, because it reports an ad already shown. Network name
    // and value come from the caller instead of being taken from a provider, so the value can be
    // that of the single impression.
    static AnalyticsEvent CreateBannerAdImpressionEvent(const std::string& networkName, double eventValue,
                                                        const Text& source, std::int32_t priority,
                                                        bool isLegacy = false, bool isLegacyWaterfall = false);
    // The provider is a pointer here, unlike the reference taken by the state events, and comes in
    // addition to the network name and value.
    static AnalyticsEvent CreateInterstitialAdImpressionEvent(const std::string& networkName, double eventValue,
                                                              const Text& source, const AdProvider* provider,
                                                              bool isLegacy = false, bool isLegacyWaterfall = false);
    // Extends the interstitial form with what the player received: the reward's name and the
    // number of items gained.
    static AnalyticsEvent CreateRewardedAdImpressionEvent(const std::string& networkName, double eventValue,
                                                          const Text& source, const AdProvider* provider,
                                                          const std::string& reward, std::int32_t itemsGained,
                                                          bool isLegacy = false, bool isLegacyWaterfall = false);

    // The run's copy of the stored impression totals.
    static const Global::AdImpressionData& AdImpressions();
};

}  // namespace Vornak
