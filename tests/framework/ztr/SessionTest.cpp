// One session's arithmetic: how long it lasted, until when it may resume,
// and the shapes its steps accept.

#include "framework/ztr/Session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TimeSpan.h"
#include "tests/framework/ztr/ZtrTestbed.h"

namespace Quellix::ZTR::testing {
namespace {

constexpr int64_t kSecond = base::TimeSpan::TicksPerSecond;
constexpr int64_t kHour = base::TimeSpan::TicksPerHour;
constexpr int64_t kDay = base::TimeSpan::TicksPerDay;

// Sets the fields directly instead of going through TryPause or TryResume, so a case can hold a
// shape those calls need not produce, such as a pause earlier than its start. ID, Index and
// Updated keep their defaults; CalcDuration is expected to need only the three lists and times set
// here.
Session Shaped(std::vector<int64_t> starts, std::vector<int64_t> pauses, int64_t closed = 0) {
    Session session;
    session.Starts = std::move(starts);
    session.Pauses = std::move(pauses);
    session.Closed = closed;
    return session;
}

TEST(SessionTest, DurationSumsTheRunningStretchesUpToADay) {
    const int64_t t = Utc(2024, 5, 1, 10);
    struct Case {
        const char* name;
        Session session;
        int64_t now;
        int64_t ticks;
    };
    // Starts and Pauses pair up by position, and a last start without a pause runs until Closed,
    // or until now when Closed is 0. "Resumed and running" is 10 s for the first pair plus 65 - 60
    // = 5 s, so 15 s. The capped case adds 20 h less one second to 10 h, which exceeds a day and
    // becomes kDay. A session without a pause is not capped: two days stay two days.
    const Case cases[] = {
        {"no starts", Shaped({}, {}), t, 0},
        {"running, never paused", Shaped({t}, {}), t + 90 * kSecond, 90 * kSecond},
        {"never paused, closed", Shaped({t}, {}, t + 30 * kSecond), t + kHour, 30 * kSecond},
        {"never paused, longer than a day", Shaped({t}, {}), t + 2 * kDay, 2 * kDay},
        {"paused", Shaped({t}, {t + 10 * kSecond}), t + kHour, 10 * kSecond},
        {"resumed and running", Shaped({t, t + 60 * kSecond}, {t + 10 * kSecond}), t + 65 * kSecond, 15 * kSecond},
        {"resumed, closed", Shaped({t, t + 60 * kSecond}, {t + 10 * kSecond}, t + 70 * kSecond), t + kHour,
         20 * kSecond},
        {"a pause before its start counts 0", Shaped({t, t + 60 * kSecond}, {t - 5 * kSecond, t + 61 * kSecond}), t,
         1 * kSecond},
        {"capped at a day", Shaped({t, t + 20 * kHour}, {t + 20 * kHour - kSecond}), t + 30 * kHour, kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.session.CalcDuration(c.now), c.ticks);
    }
}

TEST(SessionTest, AStartPauseResumeAndCloseFollowTheShapes) {
    const int64_t t = Utc(2024, 5, 1, 10);
    Session session(t, 7, std::string("before"));
    EXPECT_EQ(session.ID->size(), 32u);
    EXPECT_EQ(session.PreviousID, "before");
    EXPECT_EQ(session.Index, 7);
    EXPECT_TRUE(session.IsRunning());
    // Both refusals must leave the session running, because the pause below still has to succeed.
    EXPECT_FALSE(session.TryResume(t + kSecond));        // only a paused session resumes
    EXPECT_FALSE(session.TryCloseAtPause(t + kSecond));  // never paused
    EXPECT_TRUE(session.TryPause(t + 2 * kSecond));
    EXPECT_TRUE(session.TryPause(t + 3 * kSecond));  // a second pause moves the first
    EXPECT_EQ(session.Pauses, std::vector<int64_t>{t + 3 * kSecond});
    EXPECT_TRUE(session.IsPaused());
    EXPECT_TRUE(session.TryResume(t + 4 * kSecond));
    EXPECT_EQ(session.Starts.size(), 2u);
    EXPECT_EQ(session.Updated, t + 4 * kSecond);
    // The session is running again here, yet the close goes back to the last pause: Closed becomes
    // t + 3 s, which drops the stretch begun at t + 4 s. Updated takes the time of the call, t + 9
    // s.
    EXPECT_TRUE(session.TryCloseAtPause(t + 9 * kSecond));
    EXPECT_EQ(session.Closed, t + 3 * kSecond);
    EXPECT_EQ(session.Updated, t + 9 * kSecond);
    EXPECT_FALSE(session.TryClose(t + 10 * kSecond));  // closed already
    // The time asked about lies before the close, so only the closed state can make this true.
    EXPECT_TRUE(session.IsClosedOrExpired(t));

    Session empty;
    EXPECT_FALSE(empty.TryPause(t));
    EXPECT_FALSE(empty.TryResume(t));
    EXPECT_FALSE(empty.Exists());
}

TEST(SessionTest, EqualityAndHashFollowTheLastChangeAndID) {
    Session a;
    a.ID = "x";
    a.Updated = 638'500'000'000'000'000;
    Session b = a;
    // Equality must ignore the start list: only a differing ID or Updated may separate two
    // sessions.
    b.Starts = {1};
    EXPECT_EQ(a, b);
    b.ID = "y";
    EXPECT_NE(a, b);
    // (u >> 32) ^ (((u >> 27) & 31) + u * 33), cut to 32 bits.
    const uint64_t u = static_cast<uint64_t>(a.Updated);
    // The product wraps in 64 unsigned bits before the cut, so the expected value has no signed
    // overflow. ID takes no part, and an Updated of 0 makes each term 0, as the default session
    // below shows.
    const auto expected = static_cast<int32_t>(static_cast<uint32_t>((u >> 32) ^ (((u >> 27) & 31) + u * 33)));
    EXPECT_EQ(a.GetHashCode(), expected);
    EXPECT_EQ(Session().GetHashCode(), 0);
}

TEST(SessionTest, ExpiryIsTheGraceButNeverPastMidnight) {
    struct Case {
        const char* name;
        const char* grace;
        int64_t now;
        int64_t expiry;
    };
    const int64_t noon = Utc(2024, 5, 1, 12);
    const int64_t midnight = Utc(2024, 5, 2);
    // The expiry is the earlier of now plus grace and the next UTC midnight. At 30 s before
    // midnight a grace of 60 s would end 30 s into the next day and is cut back; at 61 s before,
    // it ends one second short and stands.
    const Case cases[] = {
        {"default grace", "60s", noon, noon + 60 * kSecond},
        {"grace reaches midnight", "60s", midnight - 30 * kSecond, midnight},
        {"grace ends just before midnight", "60s", midnight - 61 * kSecond, midnight - kSecond},
        {"grace 0", "0s", noon, noon},
        {"negative grace: until midnight", "-10s", noon, midnight},
        {"grace longer than the day", "13h", noon, midnight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grace is read from the settings asset, so each case needs its own launched run
        // before the static CalcExpiry can see it.
        ZtrTestbed run(ZtrTestbed::WithOptions([&](ZtrTestbed::Options& o) { o.settings->grace = c.grace; }));
        run.Launch();
        EXPECT_EQ(Session::CalcExpiry(c.now), c.expiry);
    }
}

}  // namespace
}  // namespace Quellix::ZTR::testing
