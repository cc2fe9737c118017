/*
 * Tracks the running session and the player's login days. Start settles the login tracker, stamps
 * the start time and raises the stored and in-memory session counts; Stop stamps the end and
 * stores the tracker. The static methods share one set of figures, created on first use and scoped
 * to the engine.
 */
#include "game/frame/analytics/AnalyticsSession.h"

#include "engine/time/Time.h"
#include "game/frame/daily/ServerClock.h"
#include "game/frame/global/EngineScoped.h"
#include "game/frame/global/SavesController.h"

#include <memory>

namespace Vornak {
namespace {

using Global::SavesController;

struct SessionFigures {
    Session session;
    std::optional<DailyLoginTracker> tracker;
    std::int32_t deathCountInCurrentSession = 0;
    std::int32_t sessionCountToday = 0;
};

SessionFigures& Figures() {
    return Global::EngineScoped<SessionFigures>::GetOrMake([] { return std::make_unique<SessionFigures>(); });
}

// 00:00 of today by the server's clock (the game's seam over the framework's server time).
std::int64_t ServerTodayMidnight() { return ServerClock::ConvertToEpochSeconds(ServerClock::ServerTimeNow().Date()); }

}  // namespace

// Uses time since start-up, which is unaffected by changes to the device's clock.
void Session::Start() { _StartTickInSeconds = engine::Time::realtimeSinceStartup(); }

void Session::Stop() { _EndTickInSeconds = engine::Time::realtimeSinceStartup(); }

void AnalyticsSession::Start() {
    StartLoginTracker();
    SessionFigures& figures = Figures();
    figures.session.Start();
    // This count is read back from the saves and raised by one, so it carries on across runs,
    // unlike the in-memory count on the next line.
    SavesController::SetSessionCount(SavesController::SessionCount() + 1);
    ++figures.sessionCountToday;
}

void AnalyticsSession::Stop() {
    SessionFigures& figures = Figures();
    figures.session.Stop();
    SavesController::SetDailyLoginTracker(figures.tracker);
}

void AnalyticsSession::StartLoginTracker() {
    const std::int64_t midnight = ServerTodayMidnight();
    std::optional<DailyLoginTracker> stored = SavesController::DailyLoginTracker<DailyLoginTracker>();
    if (!stored) {
        // A first tracker is kept in memory only; Stop is what first writes it to the saves.
        InitializeLoginTracker(midnight);
        return;
    }
    // Days are compared by their midnight, so logins at 08:00 and 20:00 of one server day give
    // equal stamps and leave the tracker alone. A different stamp updates it and stores it at
    // once.
    if (stored->LastLoginTimestamp != midnight) {
        stored->Update(midnight);
        SavesController::SetDailyLoginTracker(stored);
    }
    Figures().tracker = stored;
}

void AnalyticsSession::InitializeLoginTracker(std::int64_t timestamp) {
    DailyLoginTracker tracker;
    tracker.Reset(timestamp);
    Figures().tracker = tracker;
}

void AnalyticsSession::IncrementDeathCountInCurrentSession() { ++Figures().deathCountInCurrentSession; }
// Start and Stop leave the death count as it is, so a caller wanting a fresh count must reset it.
void AnalyticsSession::ResetDeathCountInCurrentSession() { Figures().deathCountInCurrentSession = 0; }
std::int32_t AnalyticsSession::DeathCountInCurrentSession() { return Figures().deathCountInCurrentSession; }
std::int32_t AnalyticsSession::SessionCountToday() { return Figures().sessionCountToday; }

std::int32_t AnalyticsSession::SessionNumberOfDays() {
    const std::optional<DailyLoginTracker>& tracker = Figures().tracker;
    // Before a tracker exists the answer is 1, counting the current day as the first.
    return tracker ? tracker->LoginCount : 1;
}

float AnalyticsSession::SessionDurationInMinutes() { return Figures().session.DurationInMinutes(); }

const std::optional<DailyLoginTracker>& AnalyticsSession::Tracker() { return Figures().tracker; }

}  // namespace Vornak
