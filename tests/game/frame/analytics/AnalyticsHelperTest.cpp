// The game events as built: name, category and the attributes in order
// (basic ones first; a key appended again keeps its first place), and the
// values that come from the trackers, the stored counters and the ads.

#include "game/frame/analytics/AnalyticsHelper.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/analytics/AnalyticsGame.h"
#include "game/frame/analytics/LogManager.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/AnalyticsRecording.h"
#include "tests/support/FakeAdProviders.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vornak {
namespace {

using Global::SavesController;
using Quellix::Analytics::AnalyticsEvent;
using testing::SentEvent;
using State = AnalyticsHelper::AdEventState;
using Keys = std::vector<std::string>;

// Builds the game's analytics events and reads back their name, category, key order and attribute
// texts. The fixture launches a fresh engine for each test and seeds the stored counters and the
// game mode, from which many expected values come. KeysOf and TextOf wrap an event in a SentEvent
// to read it, and TimedProvider supplies ad revenue and load times. These nine keys lead every
// event in the builder table, in this order.
const Keys kBasic = {"flight",       "game_count", "game_count_today", "session_count", "session_count_today",
                     "player_level", "fud_bal",    "day_of_playing",   "game_mode"};

// Gives the expected order: the shared keys, then the event's own. A shared key that an event sets
// again must not be listed in own, since it keeps its first place in the event and would appear
// twice here.
Keys Basic(const Keys& own) {
    Keys keys = kBasic;
    keys.insert(keys.end(), own.begin(), own.end());
    return keys;
}

// EventData is dereferenced unchecked, so the event must carry its attributes.
Keys KeysOf(const AnalyticsEvent& event) { return SentEvent{event.Name, event.Category, 0, *event.EventData}.Keys(); }
std::string TextOf(const AnalyticsEvent& event, const std::string& key) {
    return SentEvent{event.Name, event.Category, 0, *event.EventData}.Text(key);
}

// A provider whose measured times the test sets.
class TimedProvider : public Quellix::Quvads::testing::FakeInterstitialProvider {
public:
    // The value attribute comes out as the revenue times 1000, so this 0.004 is expected as "4"
    // below.
    TimedProvider() : FakeAdProvider("MAX Interstitial", 1) { EventValue = 0.004; }
    // Writes the base class's elapsed times directly. Until this is called, the events give both
    // times as "unknown".
    void SetTimes(float fill, float wait) {
        fillTimeElapsed_ = fill;
        waitTimeElapsed_ = wait;
    }
};

class AnalyticsHelperTest : public ::testing::Test {
protected:
    // Launch comes first because a new engine starts with the mode unset, so it has to be chosen
    // on the running one. The three counters differ from each other, so an attribute that reads
    // the wrong one shows up.
    AnalyticsHelperTest() {
        h.Launch();
        SavesController::SetGameCount(7);
        SavesController::SetSessionCount(3);
        SavesController::SetFudBalance(120);
        AnalyticsGame::SetGameMode(GameMode::Unranked);
    }
    engine::testing::HeadlessEngine h;
};

TEST_F(AnalyticsHelperTest, EveryBuilderGivesItsNameCategoryAndAttributeOrder) {
    TimedProvider provider;
    struct Case {
        // Held as a function so that the event is built inside the loop, under the trace that
        // names its row.
        std::function<AnalyticsEvent()> build;
        const char* name;
        const char* category;
        Keys keys;
    };
    // The ad rows capture provider by reference, so it is declared before the table. Its times are
    // not set here, yet the time keys must still be present.
    const std::vector<Case> cases = {
        {[] { return AnalyticsHelper::CreateGameStartEvent(); }, "Game_Start", "Gameplay",
         Basic({"ad_ready", "rv_ready", "ad_nofill_cause", "rv_nofill_cause", "perf_loading_time", "skin_id",
                "is_revive", "is_multiplayer"})},
        {[] { return AnalyticsHelper::CreateGameEndEvent(); }, "Game_Complete", "Gameplay",
         Basic({"time_sec", "ad_ready", "rv_ready", "ad_nofill_cause", "rv_nofill_cause", "perf_loading_time",
                "perf_fps", "perf_ram", "score", "skin_id", "is_revive", "perf_ping", "is_multiplayer"})},
        {[] { return AnalyticsHelper::CreateSkinChangeEvent("bear", "doggy", 3); }, "Skin_Changed", "Gameplay",
         Basic({"skin_id", "prev_skin_id", "total_skins"})},
        {[] {
             return AnalyticsHelper::CreateSoftCurrencyPurchaseEvent(200, "skin", "attempt", "shop", "panda", 1, "fud");
         },
         "Soft_Currency_Purchase", "Gameplay",
         Basic({"item_id", "type", "state", "value", "source", "count", "count_today", "items_gained",
                "total_fud_spent", "soft_currency_type"})},
        {[] { return AnalyticsHelper::CreateSkinUnlockedEvent("foxy", "buy", 300, 4); }, "Skin_Unlocked", "Gameplay",
         Basic({"skin_id", "method", "requirement", "total_skins"})},
        {[] { return AnalyticsHelper::CreateDailyLoginCollectEvent(25); }, "Daily_Login_Collect", "Gameplay",
         Basic({"amount"})},
        {[] { return AnalyticsHelper::CreateAppExitEvent(90); }, "App_Exit", "Heartbeat", Basic({"type", "time_sec"})},
        {[] { return AnalyticsHelper::CreateAppForceQuitEvent(90); }, "App_Exit", "Heartbeat",
         Basic({"type", "time_sec"})},
        {[] { return AnalyticsHelper::CreateAppLaunchEvent(AppLaunchType::Direct); }, "App_Launch", "Heartbeat",
         Basic({"type", "perf_loading_time", "isPN"})},
        {[] { return AnalyticsHelper::CreateFirstAppLaunchEvent(); }, "First_Launch", "Heartbeat",
         Basic({"device_total_ram", "is_tablet", "device_brand"})},
        {[] {
             return AnalyticsHelper::CreatePlayerUIInteractEvent(EventPopupID::Quest, EventPopupState::Confirm, "fuds",
                                                                 10, "collect", 0.5, 3, "menu");
         },
         "Interact_With_Popup", "UI",
         Basic(
             {"state", "type", "reward", "items_gained", "player_choice", "perf_loading_time", "time_sec", "source"})},
        {[] {
             // Takes the same arguments as the popup event except the closing source, so its keys
             // end at time_sec.
             return AnalyticsHelper::CreateMenuInteractEvent(EventMenuID::SkinsMenu, EventMenuState::Close, "none", 0,
                                                             "back", 0.5, 3);
         },
         "Interact_With_Menu", "UI",
         Basic({"state", "type", "reward", "items_gained", "player_choice", "perf_loading_time", "time_sec"})},
        {[] { return AnalyticsHelper::CreateRateUsEvent(2, "show"); }, "Rate_Us", "Marketing",
         Basic({"state", "total_attempts"})},
        {[] { return AnalyticsHelper::CreatePlayerDidShareScoreEvent("twitter", "success", std::nullopt); },
         "Social_Share", "Marketing", Basic({"method", "state", "source"})},
        {[&] { return AnalyticsHelper::CreateBannerAdEvent(provider, State::Attempt, "InGame", std::nullopt); },
         "LTV_Ad_Banner", "LTV",
         Basic({"error_string", "network", "source", "state", "value", "count", "count_today"})},
        {[&] { return AnalyticsHelper::CreateInterstitialAdEvent(provider, State::Fail, "death", "timeout"); },
         "LTV_Ad_Interstitial", "LTV",
         Basic({"error_string", "network", "source", "state", "value", "count", "count_today", "ad_fill_time",
                "ad_wait_time"})},
        {[&] {
             // The provider goes in by pointer here, and the event adds reward and items_gained
             // after the keys that an interstitial has.
             return AnalyticsHelper::CreateRewardedAdImpressionEvent("MAX - StandIn", 0.001, "revive", &provider,
                                                                     "revive", 0);
         },
         "LTV_Ad_Video", "LTV",
         Basic({"error_string", "network", "source", "state", "value", "count", "count_today", "ad_fill_time",
                "ad_wait_time", "reward", "items_gained"})},
    };
    for (const Case& c : cases) {
        // Two rows are named App_Exit, so the trace alone does not tell the plain exit from the
        // force quit.
        SCOPED_TRACE(c.name);
        const AnalyticsEvent event = c.build();
        EXPECT_EQ(event.Name, c.name);
        EXPECT_EQ(event.Category, c.category);
        // Whole vectors are compared, so a missing, extra or moved key fails.
        EXPECT_EQ(KeysOf(event), c.keys);
    }
}

TEST_F(AnalyticsHelperTest, BasicAttributesComeFromTheStoreAndTheTrackers) {
    // Starting a game raises the seeded game count from 7 to 8 and today's count from 0 to 1.
    AnalyticsGame::GameDidStart(false);
    // One increment gives the expected player_level of 2, so the level counts from 1.
    AnalyticsGame::IncrementCurrentUserLevel();
    const AnalyticsEvent event = AnalyticsHelper::CreateGameEndEvent();
    // session_count is the seeded 3, while session_count_today stays 0 because no session is
    // started here. The unranked mode set by the fixture counts as multiplayer.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"flight", "0"},        {"game_count", "8"},          {"game_count_today", "1"},
        {"session_count", "3"}, {"session_count_today", "0"}, {"player_level", "2"},
        {"fud_bal", "120"},     {"day_of_playing", "1"},      {"game_mode", "unranked"},
        {"skin_id", "doggy"},   {"is_multiplayer", "True"},   {"is_revive", "False"}};
    for (const auto& [key, text] : expected) EXPECT_EQ(TextOf(event, key), text) << key;
}

TEST_F(AnalyticsHelperTest, LaunchTypesAndLoadingTimes) {
    // The launch from a push notification reports these 4 s as its loading time, while the
    // multitask return built at the same moment reports 0.
    h.clock().AdvanceSeconds(4);
    const AnalyticsEvent direct = AnalyticsHelper::CreateAppLaunchEvent(AppLaunchType::PushNotification);
    EXPECT_EQ(TextOf(direct, "type"), "push_notification");
    EXPECT_EQ(TextOf(direct, "perf_loading_time"), "4");
    EXPECT_EQ(TextOf(direct, "isPN"), "False");
    const AnalyticsEvent multitask = AnalyticsHelper::CreateAppLaunchEvent(AppLaunchType::Multitask);
    EXPECT_EQ(TextOf(multitask, "type"), "multitask");
    EXPECT_EQ(TextOf(multitask, "perf_loading_time"), "0");
    // Both kinds of exit are sent as App_Exit, so the type is what tells them apart.
    EXPECT_EQ(TextOf(AnalyticsHelper::CreateAppForceQuitEvent(90), "type"), "force_quit");
    EXPECT_EQ(TextOf(AnalyticsHelper::CreateAppExitEvent(90), "type"), "multitask");
}

TEST_F(AnalyticsHelperTest, AdTimesReadinessErrorsAndRevenue) {
    TimedProvider provider;
    // With no times measured and no error given, the texts fall back to "unknown" for the times
    // and "none" for the error.
    AnalyticsEvent never = AnalyticsHelper::CreateInterstitialAdEvent(provider, State::Fail, "death", std::nullopt);
    EXPECT_EQ(TextOf(never, "ad_fill_time"), "unknown");
    EXPECT_EQ(TextOf(never, "ad_wait_time"), "unknown");
    EXPECT_EQ(TextOf(never, "error_string"), "none");
    EXPECT_EQ(TextOf(never, "state"), "fail");
    EXPECT_EQ(TextOf(never, "value"), "4");
    EXPECT_EQ(TextOf(never, "network"), "MAX Interstitial");

    // Both numbers are exact in binary floating point, so their texts show no rounding digits.
    provider.SetTimes(2.5f, 0.25f);
    AnalyticsEvent filled = AnalyticsHelper::CreateInterstitialAdEvent(provider, State::Attempt, std::nullopt, "x");
    EXPECT_EQ(TextOf(filled, "ad_fill_time"), "2.5");
    EXPECT_EQ(TextOf(filled, "ad_wait_time"), "0.25");
    EXPECT_EQ(TextOf(filled, "source"), "unknown");

    // The revenue argument counts here, not the provider's: 0.002 times 1000 gives "2", where the
    // provider's 0.004 would give "4". No state or error is passed, and the event fills in
    // "success" and "none" itself.
    const AnalyticsEvent impression = AnalyticsHelper::CreateRewardedAdImpressionEvent(
        "MAX Rewarded - StandIn", LogManager::ParseRevenue("0.002"), "double_reward", &provider, "double_fuds", 40);
    EXPECT_EQ(TextOf(impression, "value"), "2");
    EXPECT_EQ(TextOf(impression, "state"), "success");
    EXPECT_EQ(TextOf(impression, "error_string"), "none");
    EXPECT_EQ(TextOf(impression, "items_gained"), "40");

    // Without a registered ads component nothing can show: not met, no cause.
    const AnalyticsEvent start = AnalyticsHelper::CreateGameStartEvent();
    EXPECT_EQ(TextOf(start, "ad_ready"), "notmet");
    EXPECT_EQ(TextOf(start, "rv_nofill_cause"), "none");
    // The flag takes effect without a restart: the same engine answered "notmet" for the event
    // built just before.
    engine::PlayerPrefs::SetInt(SavesController::kIsAdsFreeKey, 1);
    const AnalyticsEvent adsFree = AnalyticsHelper::CreateGameStartEvent();
    EXPECT_EQ(TextOf(adsFree, "ad_ready"), "exempt");
    EXPECT_EQ(TextOf(adsFree, "rv_ready"), "exempt");
    EXPECT_EQ(TextOf(adsFree, "ad_nofill_cause"), "none");
}

TEST_F(AnalyticsHelperTest, RevenueTextsParseAsInvariantDecimalsAndOtherwiseCountAsZero) {
    // Commas are dropped wherever they stand: " 1,000.5 " gives 1000.5, and "0,5" is read as 05,
    // so it gives 5 and not a half. Outer spaces and a leading minus are accepted, while an
    // exponent, NaN, Infinity or a word gives 0. The last row has nothing but digits and gives 0
    // for its size.
    const std::vector<std::pair<const char*, double>> cases = {{"0.002", 0.002},
                                                               {"12", 12},
                                                               {" 1,000.5 ", 1000.5},
                                                               {"-0.5", -0.5},
                                                               {"NaN", 0},
                                                               {"Infinity", 0},
                                                               {"1e-3", 0},
                                                               {"0,5", 5},
                                                               {"unset", 0},
                                                               {"", 0},
                                                               {"79228162514264337593543950336000", 0}};
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(LogManager::ParseRevenue(text), value) << text;
}

TEST_F(AnalyticsHelperTest, TheImpressionTotalsAreTheRunsCopyOfTheStoredRecord) {
    // Added before the first event is built, so the run's copy holds this 2. It raises the total
    // only, and count_today stays 0.
    SavesController::AddTotalRVImpressions(2);
    TimedProvider provider;
    const AnalyticsEvent first = AnalyticsHelper::CreateRewardedVideoEvent(provider, State::Attempt, "revive", {});
    EXPECT_EQ(TextOf(first, "count"), "2");
    EXPECT_EQ(TextOf(first, "count_today"), "0");
    // The stored total becomes 2 + 1 = 3, while the next event still reports the 2 in the copy.
    SavesController::AddTotalRVImpressions(1);
    EXPECT_EQ(SavesController::AdImpressions()->TotalRVImpressions, 3);
    EXPECT_EQ(TextOf(AnalyticsHelper::CreateRewardedVideoEvent(provider, State::Attempt, "revive", {}), "count"), "2");
}

}  // namespace
}  // namespace Vornak
