// The session and the days of play: the login tracker counts server days
// (two sessions on one day count once, the next day adds one), is stored
// at a stop, and survives a restart; the rewarded-video count as well.

#include "game/frame/analytics/AnalyticsSession.h"

#include "base/DateTime.h"
#include "game/frame/analytics/RVMilestoneLoggingHandler.h"
#include "game/frame/daily/ServerClock.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace Vornak {
namespace {

using Global::SavesController;

// The server's clock set by hand.
class HandClock final : public ServerClock::Source {
public:
    bool IsServerTimeAvailable() const override { return true; }
    base::DateTime ServerTimeNow() const override { return now; }
    base::DateTime now = base::DateTime(2025, 3, 10, 8, 0, 0, base::DateTimeKind::Utc);
};

std::int64_t Midnight(const base::DateTime& date) { return ServerClock::ConvertToEpochSeconds(date.Date()); }

class AnalyticsSessionTest : public ::testing::Test {
protected:
    engine::testing::HeadlessEngine::Options On(const std::filesystem::path& folder) {
        engine::testing::HeadlessEngine::Options options;
        options.application.persistentDataPath = folder;
        return options;
    }
    engine::testing::TemporaryFolder folder;
    HandClock clock;
};

TEST_F(AnalyticsSessionTest, DaysOfPlayCountServerDaysAcrossSessionsAndRuns) {
    {
        engine::testing::HeadlessEngine h(On(folder.path()));
        h.Launch();
        ServerClock::SetSource(&clock);
        EXPECT_EQ(AnalyticsSession::SessionNumberOfDays(), 1);  // no tracker yet
        AnalyticsSession::Start();
        EXPECT_EQ(AnalyticsSession::SessionNumberOfDays(), 1);
        // A first session's tracker is stored only at its stop.
        EXPECT_FALSE(SavesController::DailyLoginTracker<DailyLoginTracker>());
        AnalyticsSession::Stop();
        clock.now = clock.now.AddHours(10);  // same server day
        AnalyticsSession::Start();
        AnalyticsSession::Stop();
        EXPECT_EQ(AnalyticsSession::SessionNumberOfDays(), 1);
        EXPECT_EQ(AnalyticsSession::SessionCountToday(), 2);
        EXPECT_EQ(SavesController::SessionCount(), 2);
        ServerClock::SetSource(nullptr);
    }
    engine::testing::HeadlessEngine h(On(folder.path()));
    h.Launch();
    ServerClock::SetSource(&clock);
    clock.now = clock.now.AddHours(8);  // the next server day
    AnalyticsSession::Start();
    EXPECT_EQ(AnalyticsSession::SessionNumberOfDays(), 2);
    EXPECT_EQ(AnalyticsSession::SessionCountToday(), 1);
    EXPECT_EQ(SavesController::SessionCount(), 3);
    // A new day is stored at once, not only at the stop.
    const std::optional<DailyLoginTracker> stored = SavesController::DailyLoginTracker<DailyLoginTracker>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->LoginCount, 2);
    EXPECT_EQ(stored->LastLoginTimestamp, Midnight(clock.now));
    ServerClock::SetSource(nullptr);
}

TEST_F(AnalyticsSessionTest, TheSessionLastsFromStartToStopInRealTime) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    ServerClock::SetSource(&clock);
    AnalyticsSession::Start();
    h.clock().AdvanceSeconds(90);
    AnalyticsSession::Stop();
    EXPECT_NEAR(AnalyticsSession::SessionDurationInMinutes(), 1.5f, 1e-3f);
    AnalyticsSession::IncrementDeathCountInCurrentSession();
    AnalyticsSession::IncrementDeathCountInCurrentSession();
    EXPECT_EQ(AnalyticsSession::DeathCountInCurrentSession(), 2);
    AnalyticsSession::ResetDeathCountInCurrentSession();
    EXPECT_EQ(AnalyticsSession::DeathCountInCurrentSession(), 0);
    ServerClock::SetSource(nullptr);
}

TEST_F(AnalyticsSessionTest, TheRewardedVideoCountSurvivesARestart) {
    {
        engine::testing::HeadlessEngine h(On(folder.path()));
        h.Launch();
        EXPECT_EQ(RVMilestoneLoggingHandler::RVWatchedCount(), 0);
        RVMilestoneLoggingHandler::HandleRVCompleted();
        EXPECT_EQ(RVMilestoneLoggingHandler::RVWatchedCount(), 1);
        RVMilestoneLoggingHandler::HandleRVCompleted();
        EXPECT_EQ(RVMilestoneLoggingHandler::RVWatchedCount(), 2);
    }
    engine::testing::HeadlessEngine h(On(folder.path()));
    h.Launch();
    RVMilestoneLoggingHandler::HandleRVCompleted();
    EXPECT_EQ(RVMilestoneLoggingHandler::RVWatchedCount(), 3);
}

}  // namespace
}  // namespace Vornak
