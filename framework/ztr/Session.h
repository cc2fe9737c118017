#pragma once
// One analytics session: its starts and pauses as UTC tick counts (100 ns
// since 0001-01-01; 0 is unset), its close time, its last change and the
// moment after which a pause can no longer be resumed. Running: one start
// more than pauses; paused: as many pauses as starts (at least one).
// Two sessions are equal when their last change and their ID are.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/FieldTable.h"

namespace Quellix::ZTR {

struct Session {
    std::optional<std::string> ID;
    std::optional<std::string> PreviousID;
    int32_t Index = 0;
    std::vector<int64_t> Starts;
    std::vector<int64_t> Pauses;
    int64_t Closed = 0;
    int64_t Updated = 0;
    int64_t Expiry = 0;

    Session() = default;
    // A new running session started at now, with a new ID.
    Session(int64_t now, int32_t index, std::optional<std::string> prevID);

    int64_t FirstStart() const { return Starts.empty() ? 0 : Starts.front(); }
    int64_t LastPause() const { return Pauses.empty() ? 0 : Pauses.back(); }
    int64_t LastNow() const { return Updated; }
    int64_t ClosedAt() const { return Closed; }
    // Midnight of the first start's UTC day.
    int64_t Today() const;
    bool IsRunning() const { return Starts.size() == Pauses.size() + 1; }
    bool IsPaused() const { return !Starts.empty() && Starts.size() == Pauses.size(); }
    bool IsOpen() const { return Closed == 0; }
    // Has an update time or an ID: an actual session, not an empty slot.
    bool Exists() const { return Updated != 0 || ID.has_value(); }

    bool TryPause(int64_t now);
    bool TryResume(int64_t now);
    bool TryClose(int64_t now);
    // Closed at its last pause, when open and paused at least once.
    bool TryCloseAtPause(int64_t now);
    bool IsClosedOrExpired(int64_t now) const { return Closed > 0 || now >= Expiry; }
    // The grace of the client after now, but never across the UTC midnight
    // that ends now's day: a grace of 0 ends a session at its first pause, a
    // negative one lets it go on until midnight.
    static int64_t CalcExpiry(int64_t now);
    // Ticks: the time between each start and the pause after it (a negative
    // stretch counts 0), and from the last start to the close time (or now)
    // while running; at most one day. Without pauses, from the first start
    // to the end, uncapped.
    int64_t CalcDuration(int64_t now) const;

    bool Equals(const Session& other) const { return Updated == other.Updated && ID == other.ID; }
    friend bool operator==(const Session& a, const Session& b) { return a.Equals(b); }
    friend bool operator!=(const Session& a, const Session& b) { return !a.Equals(b); }
    int32_t GetHashCode() const;
};
VORNAK_FIELDS(Session, ID, PreviousID, Index, Starts, Pauses, Closed, Updated, Expiry)

}  // namespace Quellix::ZTR
