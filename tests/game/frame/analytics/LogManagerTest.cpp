// The analytics hub: the launch once per run (first launch first, on a
// first run only), multitask out and in, the force quit of a run that
// ended in the background, show logging by its switches, the ad events'
// two names and masks, and the dimensions.

#include "game/frame/analytics/LogManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "framework/config/LocalConfig.h"
#include "game/frame/analytics/AnalyticsSession.h"
#include "game/frame/analytics/VRKFirebaseNotificationHandler.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/AnalyticsHub.h"
#include "tests/support/FakeAdProviders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vornak {
namespace {

using Global::SavesController;
using testing::AnalyticsHub;
using testing::GameServices;
using testing::SentEvent;
using Names = std::vector<std::string>;

// The fixture holds only a folder. A test about two runs builds two engines on that folder one
// after the other, so the second run reads what the first one saved. Tests that build a plain
// HeadlessEngine leave the folder alone.
class LogManagerTest : public ::testing::Test {
protected:
    engine::testing::TemporaryFolder folder;
};

TEST_F(LogManagerTest, AFirstRunLogsFirstLaunchBeforeTheLaunchAndLaterRunsOnlyTheLaunch) {
    {
        // The inner scope is the first run: its engine and hub are destroyed at the closing brace,
        // which acts as the quit. It has to end before the second engine opens the same folder.
        engine::testing::HeadlessEngine h(GameServices::Options(folder.path()));
        AnalyticsHub hub(h);
        hub.Start();
        // Starting the hub on a new record sends nothing; the launch events wait for ReportLaunch.
        EXPECT_TRUE(hub.recording->Sent().empty());
        AnalyticsHub::ReportLaunch();
        AnalyticsHub::ReportLaunch();  // once per run
        const std::vector<SentEvent> sent = hub.recording->Sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].name, "First_Launch");
        EXPECT_EQ(sent[0].mask, 25);
        EXPECT_EQ(sent[0].category, "Heartbeat");
        EXPECT_EQ(sent[1].name, "App_Launch");
        EXPECT_EQ(sent[1].mask, 25);
        EXPECT_EQ(sent[1].Text("type"), "direct");
        EXPECT_TRUE(LogManager::DidLaunchApp());
    }
    engine::testing::HeadlessEngine h(GameServices::Options(folder.path()));
    AnalyticsHub hub(h);
    hub.Start();
    // Names() gives each event as "name/mask" in sending order, so this also fixes that the former
    // run's exit goes out before this run's launch, and that First_Launch does not come back.
    AnalyticsHub::ReportLaunch();
    // The first run ended with a quit, which leaves the force-quit flag.
    EXPECT_EQ(hub.recording->Names(), (Names{"App_Exit/25", "App_Launch/25"}));
}

TEST_F(LogManagerTest, APushMessageBeforeTheLaunchMakesItsTypePushNotification) {
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub(h);
    hub.Start();
    VRKFirebaseNotificationHandler handler;
    // The message has to arrive before ReportLaunch, because the launch's type is settled at that
    // call. Without a message the same launch is "direct", as in the test above.
    handler.OnFirebaseNotificationReceived({"sender", {{"OpenDestination", "DailyChallenge"}}});
    ASSERT_TRUE(handler.NotificationData());
    EXPECT_EQ(handler.NotificationData()->Destination, OpenDestination::DailyChallenge);
    AnalyticsHub::ReportLaunch();
    const std::vector<SentEvent> sent = hub.recording->Sent();
    // A new record again gives two events, First_Launch at 0 and App_Launch at 1, so the type is
    // read from the second.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Text("type"), "push_notification");
    // Logging the launch uses up the tap mark; otherwise the message below could not be seen to
    // set it anew.
    EXPECT_FALSE(LogManager::DidTapPushNotification());

    // After the launch: the data is not kept, the mark still is.
    handler.OnFirebaseNotificationReceived({"sender", {{"FudReward", "25"}}});
    EXPECT_FALSE(handler.NotificationData());
    EXPECT_TRUE(LogManager::DidTapPushNotification());
}

TEST_F(LogManagerTest, APauseAndResumeWithoutAnAdLogOnlyTheMultitaskLaunch) {
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub(h);
    hub.Start();
    AnalyticsHub::ReportLaunch();
    // Sent() hands over the events and empties the record. The two launch events are dropped here
    // so that the checks below see only what the pause and the resume send.
    hub.recording->Sent();
    EXPECT_EQ(SavesController::SessionCount(), 1);
    h.clock().AdvanceSeconds(120);
    // Going out sends nothing by itself: it only writes the force-quit flag and the session length
    // to the persistence, in case the run never comes back.
    h.engine().NotifyPause(true);
    EXPECT_TRUE(hub.recording->Sent().empty());
    EXPECT_TRUE(hub.hub->ShouldLogForceQuit());
    // The length is kept in minutes: 120 seconds on the clock are stored as 2.0.
    EXPECT_NEAR(hub.persistence->PersistenceFile.ForceQuitSessionTime, 2.0f, 1e-3f);
    h.engine().NotifyPause(false);
    const std::vector<SentEvent> sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "App_Launch");
    // A return from multitasking carries mask 24, while the launches at the start of a run carry
    // 25.
    EXPECT_EQ(sent[0].mask, 24);
    EXPECT_EQ(sent[0].Text("type"), "multitask");
    EXPECT_EQ(sent[0].Text("perf_loading_time"), "0");
    // Coming back withdraws the flag set by the pause, so a run that was resumed is not later
    // taken for one that ended in the background.
    EXPECT_FALSE(hub.hub->ShouldLogForceQuit());
    // The start opened session 1 and the resume opened session 2; today's count moves along with
    // the total.
    EXPECT_EQ(SavesController::SessionCount(), 2);
    EXPECT_EQ(AnalyticsSession::SessionCountToday(), 2);
}

TEST_F(LogManagerTest, PauseAndResumeAreIgnoredUntilTheStepHasRun) {
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub(h);
    // The engine is launched but hub.Start() is left out, so the hub exists without having run its
    // step. The pause and the resume must then leave no trace: no session is counted and no
    // multitasking is marked.
    h.Launch();
    h.engine().NotifyPause(true);
    h.engine().NotifyPause(false);
    EXPECT_FALSE(hub.hub->IsStarted());
    EXPECT_EQ(SavesController::SessionCount(), 0);
    EXPECT_FALSE(LogManager::DidMultitask());
}

TEST_F(LogManagerTest, ARunEndedInTheBackgroundIsReportedAsAForceQuitWithItsSessionLength) {
    {
        engine::testing::HeadlessEngine h(GameServices::Options(folder.path()));
        AnalyticsHub hub(h);
        hub.Start();
        // The first start finds a new record: nothing to report.
        EXPECT_FALSE(hub.hub->ShouldLogForceQuit());
        // The second run can only report what was persisted, so the test stops here if the first
        // run has no analytics record.
        ASSERT_TRUE(SavesController::AnalyticsPersistence<AnalyticsPersistenceFile>());
        h.clock().AdvanceSeconds(90);
        // No resume follows, so the flag and the length written at this pause are what the folder
        // still holds when the scope ends.
        h.engine().NotifyPause(true);
        h.clock().AdvanceSeconds(600);  // time in the background is no session
    }
    engine::testing::HeadlessEngine h(GameServices::Options(folder.path()));
    AnalyticsHub hub(h);
    hub.Start();
    const std::vector<SentEvent> sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "App_Exit");
    EXPECT_EQ(sent[0].mask, 25);
    EXPECT_EQ(sent[0].Text("type"), "force_quit");
    // The length was fixed at the pause: 90 seconds, not 90 + 600 = 690. It is kept as 1.5 minutes
    // in a float and reported in seconds, hence the comparison with a tolerance.
    EXPECT_NEAR(std::stod(sent[0].Text("time_sec")), 90, 1e-3);
    // Reporting the force quit clears its flag, so the same exit is not sent again by a later run.
    EXPECT_FALSE(hub.hub->ShouldLogForceQuit());
}

TEST_F(LogManagerTest, AQuitInTheForegroundReportsTheSessionUpToTheQuit) {
    {
        engine::testing::HeadlessEngine h(GameServices::Options(folder.path()));
        AnalyticsHub hub(h);
        hub.Start();
        h.clock().AdvanceSeconds(30);
        h.engine().NotifyPause(true);
        // The resume starts a new session, so the length counts from here. The quit at the end of
        // the scope then records 45 seconds, not 30 + 45 = 75.
        h.engine().NotifyPause(false);
        h.clock().AdvanceSeconds(45);
    }
    engine::testing::HeadlessEngine h(GameServices::Options(folder.path()));
    AnalyticsHub hub(h);
    hub.Start();
    const std::vector<SentEvent> sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(std::stod(sent[0].Text("time_sec")), 45, 1e-3);
}

TEST_F(LogManagerTest, ShowsAreLoggedOnlyWhileTheirSwitchIsOff) {
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub(h);
    hub.Start();
    // With no configuration set, both show switches count as on, and on means that shows are not
    // logged.
    hub.hub->HandleMenuUIShow(EventMenuID::TitleMenu, 0.5);
    hub.hub->HandlePopupShow(EventPopupID::GameOver, 0.5, "death");
    EXPECT_TRUE(hub.recording->Sent().empty());

    const auto config = engine::ScriptableObject::CreateInstance<Config::SharedAppConfig>();
    // Only the menu's switch is turned off. The popup's keeps its default, so the two calls below
    // give one event, the menu's.
    config->UIConfig.DoMenuShowLogging = false;
    Quellix::LocalConfig::SetConfig(config);
    hub.hub->HandleMenuUIShow(EventMenuID::TitleMenu, 0.5);
    hub.hub->HandlePopupShow(EventPopupID::GameOver, 0.5, "death");
    const std::vector<SentEvent> sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "Interact_With_Menu");
    EXPECT_EQ(sent[0].mask, 24);
    EXPECT_EQ(sent[0].Text("state"), "show");
    EXPECT_EQ(sent[0].Text("type"), "Title_Menu");
    EXPECT_EQ(sent[0].Text("player_choice"), "show");
    EXPECT_EQ(sent[0].Text("reward"), "none");
    // The local configuration is static and outlives this engine, so it is taken back lest a later
    // test read it.
    Quellix::LocalConfig::SetConfig(nullptr);
}

TEST_F(LogManagerTest, AdEventsGoToTheAnalyticsClientAndUnderASecondNameToMobileAnalytics) {
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub(h);
    hub.Start();
    Quellix::Quvads::testing::FakeRewardedProvider provider("MAX Rewarded", 1);
    hub.hub->HandleRewardedVideo(&provider, AnalyticsHelper::AdEventState::Fail, "revive", "timeout");
    // A call without a provider is dropped whole: the two events checked below both come from the
    // first call, one for each of the two names.
    hub.hub->HandleRewardedVideo(nullptr, AnalyticsHelper::AdEventState::Fail, "revive", "timeout");
    std::vector<SentEvent> sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "LTV_Ad_Video");
    EXPECT_EQ(sent[0].mask, 16);
    EXPECT_EQ(sent[0].Text("state"), "fail");
    EXPECT_EQ(sent[0].Text("error_string"), "timeout");
    EXPECT_EQ(sent[1].name, "LTV_RV_fail");
    EXPECT_EQ(sent[1].mask, 8);

    // An impression: "<provider> - <network>" and the revenue × 1000.
    class Impression : public Quellix::Quvads::ImpressionDataObject {
    public:
        std::string PublisherRevenue() const override { return "0.002"; }
        std::string NetworkName() const override { return "StandIn"; }
    } impression;
    Quellix::Quvads::testing::FakeInterstitialProvider interstitial("MAX Interstitial", 1);
    hub.hub->HandleInterstitialAdImpressionEvent(&impression, "death", &interstitial);
    hub.hub->HandleBannerAdImpressionEvent(&impression, &interstitial);
    sent = hub.recording->Sent();
    // The two impressions make three events: the interstitial is sent under both of its names, the
    // banner under one name with the combined mask 24 = 16 + 8.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "LTV_Ad_Interstitial");
    EXPECT_EQ(sent[0].Text("network"), "MAX Interstitial - StandIn");
    EXPECT_EQ(sent[0].Text("value"), "2");
    EXPECT_EQ(sent[1].name, "LTV_Interstitial_success");
    EXPECT_EQ(sent[1].mask, 8);
    EXPECT_EQ(sent[2].name, "LTV_Ad_Banner");
    EXPECT_EQ(sent[2].mask, 24);
    EXPECT_EQ(sent[2].Text("source"), "InGame");

    hub.hub->LogRVWatchedMilestoneReached(1);
    // The milestone also goes out twice, with spaces in the name under mask 4 and with underscores
    // under mask 8.
    EXPECT_EQ(hub.recording->Names(), (Names{"RV 1 Complete/4", "RV_1_Complete/8"}));
}

TEST_F(LogManagerTest, DimensionsFollowTheLaunchTheConfigurationAndTheGames) {
    engine::testing::HeadlessEngine h;
    AnalyticsHub hub(h);
    hub.Start();
    // The referrer has to be stored before ReportLaunch, since the install dimension goes out with
    // the launch. Its value is the stored source, "arena", not the medium.
    engine::PlayerPrefs::SetString("referrerURLSourceKey", "arena");
    engine::PlayerPrefs::SetString("referrerURLMediumKey", "cross_promo");
    AnalyticsHub::ReportLaunch();
    const std::vector<std::string>& dimensions = hub.recording->dimensions;
    ASSERT_EQ(dimensions.size(), 5u);
    EXPECT_EQ(dimensions[0], "Cross_Promo_Install#3=arena");
    // The memory size depends on the machine, so only the beginning is compared; rfind with
    // position 0 returns 0 exactly when the text starts with the prefix.
    EXPECT_EQ(dimensions[1].rfind("Device_Total_RAM#0=", 0), 0u);
    EXPECT_EQ(dimensions[4], "Is_Jailbroken#8=null");
    // `dimensions` refers to the recording's own list, so clearing it here also makes the
    // reference start empty for the next part.
    hub.recording->dimensions.clear();

    const auto config = engine::ScriptableObject::CreateInstance<Config::SharedAppConfig>();
    config->FlightVersion = 12;
    Quellix::Observing::GlobalObserver::NotifyObservers(Quellix::Observing::ConfigUpdatedEvent(config));
    Quellix::Observing::GlobalObserver::NotifyObservers(
        Quellix::Observing::ConfigUpdatedEvent(engine::ScriptableObject::CreateInstance<Quellix::AppConfig>()));
    SavesController::SetGameCount(4);
    hub.hub->HandleGameEnd();
    // Each configuration update sends the flight number and then the day of playing. A
    // configuration of the plain framework type has no flight number and gives 0 instead of being
    // skipped. The game's end adds the count, 4.
    EXPECT_EQ(hub.recording->dimensions, (Names{"Flight_Number#6=12", "Day_Of_Playing#5=1", "Flight_Number#6=0",
                                                "Day_Of_Playing#5=1", "Game_Count#7=4"}));

    // Disabled, the hub no longer hears configuration updates.
    hub.recording->dimensions.clear();
    hub.hub->SetEnabled(false);
    Quellix::Observing::GlobalObserver::NotifyObservers(Quellix::Observing::ConfigUpdatedEvent(config));
    EXPECT_TRUE(hub.recording->dimensions.empty());
}

}  // namespace
}  // namespace Vornak
