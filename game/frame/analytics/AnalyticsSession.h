#pragma once
// The application session and the days on which the game was played.
// A session runs from Start (the hub's start-up step and every resume) to
// Stop (every pause); its length means something only after a Stop. The
// days of play are counted by server day in the daily-login record kept in
// the preference store. Counters of the run live for the engine's run.

#include "base/FieldTable.h"

#include <cstdint>
#include <optional>

namespace Vornak {

// Real time since the process started, at the last start and stop.
class Session {
public:
    float _StartTickInSeconds = 0;
    float _EndTickInSeconds = 0;

    void Start();
    void Stop();
    float DurationInSeconds() const { return _EndTickInSeconds - _StartTickInSeconds; }
    float DurationInMinutes() const { return (_EndTickInSeconds - _StartTickInSeconds) / 60; }
};

// The days on which a session started, as stored (JSON).
struct DailyLoginTracker {
    // Unix seconds of 00:00 of the last such day.
    std::int64_t LastLoginTimestamp = 0;
    std::int32_t LoginCount = 0;

    void Update(std::int64_t timestamp) {
        LastLoginTimestamp = timestamp;
        ++LoginCount;
    }
    void Reset(std::int64_t timestamp) {
        LastLoginTimestamp = timestamp;
        LoginCount = 1;
    }
};
VORNAK_FIELDS(DailyLoginTracker, LastLoginTimestamp, LoginCount)

class AnalyticsSession {
public:
    // The login tracker, the session's start, the stored and the run's session counts.
    static void Start();
    // The session's end; the tracker is stored.
    static void Stop();
    static void StartLoginTracker();
    // A new tracker for the day of `timestamp`, counting one day (stored at the next Stop).
    static void InitializeLoginTracker(std::int64_t timestamp);

    static void IncrementDeathCountInCurrentSession();
    static void ResetDeathCountInCurrentSession();
    static std::int32_t DeathCountInCurrentSession();
    // Sessions started in this run.
    static std::int32_t SessionCountToday();
    // The tracker's day count; 1 without a tracker.
    static std::int32_t SessionNumberOfDays();
    static float SessionDurationInMinutes();
    static const std::optional<DailyLoginTracker>& Tracker();
};

}  // namespace Vornak
