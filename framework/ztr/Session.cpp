/*
 * Keeps a session's timeline as parallel lists of starts and pauses, whose sizes alone tell
 * running from paused. Pausing and resuming append to them in turn and renew the expiry, and
 * closing fixes the end time that CalcDuration measures to. The Try methods return false and
 * change nothing when the state doesn't fit.
 */
#include "framework/ztr/Session.h"

#include <algorithm>
#include <limits>

#include "base/TimeSpan.h"
#include "core/text/Strings.h"
#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::ZTR {

namespace {

constexpr int64_t kDay = base::TimeSpan::TicksPerDay;

// Clamps at the limits of int64_t, since signed overflow is undefined and the grace may be huge.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
    return a + b;
}

}  // namespace

Session::Session(int64_t now, int32_t index, std::optional<std::string> prevID)
    : ID(Ostrel::Strings::MakeGUID()),
      PreviousID(std::move(prevID)),
      Index(index),
      Starts{now},
      Updated(now),
      Expiry(CalcExpiry(now)) {}

int64_t Session::Today() const { return FirstStart() - FirstStart() % kDay; }

bool Session::TryPause(int64_t now) {
    if (IsRunning()) {
        Pauses.push_back(now);
    } else if (IsPaused()) {
        // A repeated pause moves the last one, keeping the lists equally long.
        Pauses.back() = now;
    } else {
        return false;
    }
    Expiry = CalcExpiry(now);
    Updated = now;
    return true;
}

bool Session::TryResume(int64_t now) {
    if (!IsPaused()) return false;
    Starts.push_back(now);
    Updated = now;
    Expiry = CalcExpiry(now);
    return true;
}

bool Session::TryClose(int64_t now) {
    if (!IsOpen()) return false;
    Closed = Updated = now;
    return true;
}

bool Session::TryCloseAtPause(int64_t now) {
    if (!IsOpen() || LastPause() == 0) return false;
    Closed = LastPause();
    Updated = now;
    return true;
}

int64_t Session::CalcExpiry(int64_t now) {
    const int64_t grace = static_cast<base::TimeSpan>(ZelkorCloud::Advanced::MultitaskGraceInterval()).Ticks();
    const int64_t candidate = SaturatingAdd(now, grace);
    const int64_t dateLine = SaturatingAdd(now - now % kDay, kDay);
    // With a grace of 20 minutes, 23:30 expires at 23:50, but 23:50 expires at midnight, not
    // 00:10.
    return candidate >= now && candidate < dateLine ? candidate : dateLine;
}

int64_t Session::CalcDuration(int64_t now) const {
    if (Starts.empty()) return 0;
    const int64_t end = Closed != 0 ? Closed : now;
    if (Pauses.empty()) return end - Starts.front();
    int64_t sum = 0;
    const size_t pairs = std::min(Pauses.size(), Starts.size());
    // Starts 10 and 100 with a pause at 40 and an end at 130 give 30 + 30 = 60.
    for (size_t i = 0; i < pairs; ++i) sum = SaturatingAdd(sum, std::max<int64_t>(0, Pauses[i] - Starts[i]));
    if (Starts.size() > Pauses.size()) sum = SaturatingAdd(sum, std::max<int64_t>(0, end - Starts.back()));
    return std::min(sum, kDay);
}

int32_t Session::GetHashCode() const {
    const int64_t u = Updated;
    const uint64_t mixed = static_cast<uint64_t>((u >> 27) & 31) + static_cast<uint64_t>(u) * 33u;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(u >> 32) ^ mixed));
}

}  // namespace Quellix::ZTR
