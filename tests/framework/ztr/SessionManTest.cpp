// Sessions across focus changes, midnight, quitting and launches, on the
// engine's clock, and the session file.

#include "framework/ztr/SessionMan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/TimeSpan.h"
#include "core/time/DateTimes.h"
#include "engine/application/Application.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/framework/ztr/ZtrTestbed.h"

namespace Quellix::ZTR::testing {
namespace {

// Session times are ticks, so offsets given in seconds are multiplied by this before they are
// added.
constexpr int64_t kSecond = base::TimeSpan::TicksPerSecond;

// Gives the live manager by reference. A test that compares before and after therefore copies the
// Session out first.
SessionMan& Sessions() { return ZelkorCloud::SessionMan(); }

// Options shared by most tests here. The grace is a text with its unit, and the tests also pass
// "0s", under which a return after one second starts a new session, and "-1s", under which one
// after hours still resumes.
ZtrTestbed::Options Quiet(const char* grace = "60s") {
    return ZtrTestbed::WithOptions([&](ZtrTestbed::Options& o) {
        o.settings->capacity = 0;
        o.settings->grace = grace;
    });
}

// Has to run after the testbed is built and before Launch, which reads the file. Binary mode keeps
// the bytes exactly as given, and the temporary stream is closed at the end of its statement, so
// the text is on disk when the function returns.
void WriteSessionFile(const std::string& text) {
    const std::filesystem::path file = SessionMan::SerializedPath();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Both conditions must hold for a session to resume. In the midnight case the pause falls at
// 23:59:30 and the return at 00:00:10: 40 seconds is within the grace of 60, but the day has
// changed, so a new session starts.
TEST(SessionManTest, AReturnContinuesTheSessionOnlyWithinTheGraceAndBeforeMidnight) {
    struct Case {
        const char* name;
        const char* grace;
        int64_t launch;
        double beforePause;  // seconds after the launch
        double away;
        bool resumed;
    };
    const Case cases[] = {
        {"59 s away", "60s", Utc(2024, 3, 5, 12), 10, 59, true},
        {"61 s away", "60s", Utc(2024, 3, 5, 12), 10, 61, false},
        {"across midnight", "60s", Utc(2024, 3, 5, 23, 59), 30, 40, false},
        {"grace 0", "0s", Utc(2024, 3, 5, 12), 10, 1, false},
        {"negative grace, hours away", "-1s", Utc(2024, 3, 5, 12), 10, 3 * 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtrTestbed run(Quiet(c.grace));
        // Set before Launch, because the first session takes its start time from the clock.
        run.h.clock().SetUtcTicks(c.launch);
        run.Launch();
        const Session first = Sessions().Current();
        run.h.clock().AdvanceSeconds(c.beforePause);
        // Taken before Away, which moves the clock on; this is the moment at which focus is lost.
        const int64_t pausedAt = base::DateTime::UtcNow().Ticks();
        run.Away(c.away);
        const Session now = Sessions().Current();
        // The launch queues one start record. Resuming adds none, while a new session adds a
        // second.
        EXPECT_EQ(run.Queued("s").size(), c.resumed ? 1u : 2u);
        if (c.resumed) {
            EXPECT_EQ(now.ID, first.ID);
            // Resuming adds a second start time to the same session instead of making a new one,
            // and no close record is queued.
            EXPECT_EQ(now.Starts.size(), 2u);
            EXPECT_TRUE(run.Queued("c").empty());
            continue;
        }
        EXPECT_NE(now.ID, first.ID);
        EXPECT_EQ(now.PreviousID, first.ID);
        EXPECT_EQ(now.Index, first.Index + 1);
        EXPECT_EQ(Sessions().Previous().Closed, pausedAt);  // closed at its pause, not at the return
        const auto closes = run.Queued("c");
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(Text(closes[0], "session_uuid"), *first.ID);
        // The record is made at the return but dated at the pause, in "closed_at" and in "at"
        // alike.
        EXPECT_EQ(Text(closes[0], "closed_at"), Schema::FormatTime(pausedAt));
        EXPECT_EQ(Text(closes[0], "at"), Schema::FormatTime(pausedAt));
        // Only the time up to the pause counts: 30 seconds in the midnight case, without the 40
        // spent away.
        EXPECT_EQ(Integer(closes[0], "total_session_sec"), static_cast<int64_t>(c.beforePause));
        EXPECT_EQ(Integer(closes[0], "last_session_started"), 0);  // none before the first
        const RecordMap start = run.Queued("s").back();
        EXPECT_EQ(Integer(start, "last_session_started"), Schema::UnixSeconds(c.launch));
        EXPECT_EQ(Integer(start, "last_session_ended"), Schema::UnixSeconds(pausedAt));
        // Counted from the pause to the new start, so it equals the time away.
        EXPECT_EQ(Integer(start, "sec_since_last_session"), static_cast<int64_t>(c.away));
        // The first ten characters are the date. They differ only in the midnight case, 2024-03-05
        // against 2024-03-06, so only there is the new session the first of its day.
        EXPECT_EQ(Flag(start, "first_session_today"),
                  Schema::FormatTime(c.launch).substr(0, 10) != Schema::FormatTime(now.FirstStart()).substr(0, 10));
    }
}

// The second loss, at 10 seconds, replaces the pause noted at 5 seconds. The list keeps a single
// entry, and the repeat is not reported as an error.
TEST(SessionManTest, TwoFocusLossesLeaveOnePauseAtTheLaterTime) {
    ZtrTestbed run(Quiet());
    run.Launch();
    run.h.clock().AdvanceSeconds(5);
    run.h.engine().NotifyFocus(false);
    run.h.clock().AdvanceSeconds(5);
    run.h.engine().NotifyFocus(false);
    EXPECT_EQ(Sessions().Current().Pauses, std::vector<int64_t>{base::DateTime::UtcNow().Ticks()});
    EXPECT_TRUE(run.Logged(engine::LogType::Error).empty());
}

// Quitting differs from a late return: the session is paused at 5 seconds and closed at 35, the
// time of the quit, not at its pause.
TEST(SessionManTest, QuittingInTheBackgroundClosesAtTheQuitTime) {
    ZtrTestbed run(Quiet());
    run.Launch();
    run.h.clock().AdvanceSeconds(5);
    run.h.engine().NotifyFocus(false);
    run.h.clock().AdvanceSeconds(30);
    const int64_t quitAt = base::DateTime::UtcNow().Ticks();
    run.h.engine().Shutdown();
    EXPECT_EQ(Sessions().Current().Closed, quitAt);
    // The file holds it too, for the close record of the next launch.
    SessionMan reread;
    // A separate manager reads the file, so these values come from disk and not from the memory of
    // the running client.
    EXPECT_TRUE(reread.TryDeserialize());
    EXPECT_EQ(reread.Current().Closed, quitAt);
    // The file keeps the full version with its suffix, while the "library_ver" column of a record
    // reads only "2.4.1".
    EXPECT_EQ(reread.SerializedWith(), "2.4.1-beta");
}

// Two runs share one folder, which is declared first so that it outlives both. The first run
// leaves two sessions in the file, and the second has to report the end of the later one.
TEST(SessionManTest, TheNextLaunchClosesTheLastSessionAndNamesTheOneBeforeIt) {
    engine::testing::TemporaryFolder folder;
    const auto shared = ZtrTestbed::WithOptions([&](ZtrTestbed::Options& o) {
        o.settings->capacity = 0;
        o.persistent = folder.path();
    });
    int64_t firstStart = 0;
    int64_t firstClosed = 0;
    std::string secondID;
    {
        ZtrTestbed run(shared);
        run.Launch();
        firstStart = Sessions().Current().FirstStart();
        run.h.clock().AdvanceSeconds(20);
        // Away loses focus at once, so this is the pause at which the first session closes.
        firstClosed = base::DateTime::UtcNow().Ticks();
        run.Away(120);
        secondID = *Sessions().Current().ID;
        run.h.clock().AdvanceSeconds(7);
    }  // quits: the second session closes
    ZtrTestbed next(shared);
    // The first run ends 20 + 120 + 7 = 147 seconds after its launch, so one o'clock is safely
    // later than anything in the file.
    next.h.clock().SetUtcTicks(Utc(2024, 1, 1, 1));
    next.Launch();
    const auto closes = next.Queued("c");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(Text(closes[0], "session_uuid"), secondID);
    // The second session ran from the return until the quit, which is the 7 seconds advanced last
    // in the block above.
    EXPECT_EQ(Integer(closes[0], "total_session_sec"), 7);
    EXPECT_EQ(Integer(closes[0], "last_session_started"), Schema::UnixSeconds(firstStart));
    EXPECT_EQ(Integer(closes[0], "last_session_ended"), Schema::UnixSeconds(firstClosed));
    // Numbering goes on across launches: the first run used 0 and 1, so this session is 2 and the
    // count is 3.
    EXPECT_EQ(Sessions().Current().Index, 2);
    EXPECT_EQ(Sessions().SessionCount(), 3);
}

// The file may hold a ring of any length, which is refitted to four slots. The stored index
// decides which session is current, wherever it lies, and the session before it must stay its
// neighbour.
TEST(SessionManTest, ARingOfAnotherLengthKeepsItsCurrentSessionCurrent) {
    struct Case {
        int slots;
        int index;
    };
    for (const Case c : {Case{6, 5}, Case{10, 9}, Case{10, 2}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, index " + std::to_string(c.index));
        ZtrTestbed run(Quiet());
        std::string ring;
        for (int i = 0; i < c.slots; ++i) {
            // Sessions start an hour apart on the day before the launch, so none of them can be
            // resumed.
            const int64_t start = Utc(2023, 12, 31, 10) + i * 3600 * kSecond;
            // Each session has one pause a minute after its start and no closing time, so the
            // launch still has to close the current one.
            ring += std::string(i > 0 ? "," : "") + R"({"ID":"s)" + std::to_string(i) + R"(","Index":)" +
                    std::to_string(i) + R"(,"Starts":[)" + std::to_string(start) + R"(],"Pauses":[)" +
                    std::to_string(start + 60 * kSecond) + R"(],"Updated":)" + std::to_string(start + 60 * kSecond) +
                    R"(,"Expiry":)" + std::to_string(start + 120 * kSecond) + "}";
        }
        WriteSessionFile(R"({"m_SerializedWith":"2.0","m_BirthDay":0,"m_EventCount":41,"m_SessionCount":)" +
                         std::to_string(c.slots) + R"(,"m_Index":)" + std::to_string(c.index) + R"(,"m_Sessions":[)" +
                         ring + "]}");
        run.Launch();
        const std::string wasCurrent = "s" + std::to_string(c.index);
        EXPECT_EQ(Sessions().Sessions().size(), 4u);
        EXPECT_EQ(Sessions().Current().PreviousID, wasCurrent);
        EXPECT_EQ(Sessions().Previous().ID, wasCurrent);
        EXPECT_GT(Sessions().Previous().Closed, 0);  // closed at its pause
        // The new number comes from the stored session count, not from the session before it: with
        // 10 slots and index 2 the last session has number 2, but the new one gets 10.
        EXPECT_EQ(Sessions().Current().Index, c.slots);
        if (c.slots > 1) {
            // One slot back, with the length added so that the index cannot go negative: for 3
            // slots and index 0 this is (0 + 3 - 1) % 3 = 2.
            const std::string before = "s" + std::to_string((c.index + c.slots - 1) % c.slots);
            // In a ring of four, two slots forward is the same place as two slots back. The new
            // session is at Index, the restored one just behind it, and this is the one before
            // that.
            EXPECT_EQ(Sessions().Sessions()[static_cast<size_t>((Sessions().Index() + 2) % 4)].ID, before);
        }
        ZelkorCloud::Advanced::LogEvent("Next", RecordMap());
        // The event counter goes on from the 41 in the file.
        EXPECT_EQ(Integer(run.Queued("e").back(), "nth"), 42);
    }
}

TEST(SessionManTest, AMissingOrUnreadableFileStartsANewRingAndKeepsTheBirthDate) {
    // From text that is no JSON, through objects without sessions and sessions whose times are
    // rejected, to a file cut off in the middle. All must end in the same fresh ring.
    const std::string unreadable[] = {
        "not json",
        "{}",
        R"({"m_Sessions":[]})",
        R"({"m_Index":0,"m_Sessions":[{"Starts":[-5]}]})",
        R"({"m_Index":0,"m_Sessions":[{"Closed":3155378976000000000}]})",
        R"({"m_Index":0,"m_Sess)",
    };
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        ZtrTestbed run(Quiet());
        run.h.clock().SetUtcTicks(Utc(2024, 6, 1, 8));
        // The birth date is also kept as a player preference, outside the session file, so it
        // survives when the file cannot be read. It is stored before Launch, which picks it up.
        Ostrel::DateTimes::SetPlayerPref(base::DateTime(Utc(2024, 2, 2), base::DateTimeKind::Utc),
                                         SessionMan::PREFKEY_BIRTHDAY);
        WriteSessionFile(text);
        run.Launch();
        EXPECT_EQ(Sessions().Index(), 0);
        EXPECT_EQ(Sessions().Sessions().size(), 4u);
        EXPECT_EQ(Sessions().Current().FirstStart(), Utc(2024, 6, 1, 8));
        EXPECT_EQ(Sessions().BirthDay().Ticks(), Utc(2024, 2, 2));
        EXPECT_FALSE(Sessions().BornToday());
        EXPECT_EQ(Integer(run.Queued("s")[0], "birth_date"), Schema::UnixSeconds(Utc(2024, 2, 2)));
    }
}

// A return reads the file again, so removing it during the pause empties the ring even though the
// client still runs. One second away is within the grace and would otherwise have resumed the
// session.
TEST(SessionManTest, ADeletedFileInTheRunStartsANewRingAndTheCountersGoOn) {
    ZtrTestbed run(Quiet());
    run.Launch();
    ZelkorCloud::Advanced::LogEvent("One", RecordMap());
    const int64_t born = Sessions().BirthDay().Ticks();
    run.h.engine().NotifyFocus(false);  // the pause writes the file
    ASSERT_TRUE(std::filesystem::exists(SessionMan::SerializedPath()));
    std::filesystem::remove(SessionMan::SerializedPath());
    run.h.clock().AdvanceSeconds(1);
    run.h.engine().NotifyFocus(true);
    EXPECT_EQ(Sessions().Index(), 0);
    // With the ring gone there is no previous session to name, yet the session count and the event
    // number carry on at 2.
    EXPECT_FALSE(Sessions().Current().PreviousID.has_value());
    EXPECT_EQ(Sessions().BirthDay().Ticks(), born);
    EXPECT_EQ(Sessions().SessionCount(), 2);
    ZelkorCloud::Advanced::LogEvent("Two", RecordMap());
    EXPECT_EQ(Integer(run.Queued("e").back(), "nth"), 2);
}

// A call in the wrong state logs an error and leaves the session as it is.
TEST(SessionManTest, StateErrorsAreLoggedAndChangeNothing) {
    ZtrTestbed run(Quiet());
    run.Launch();
    run.Away(1);  // resumed: the session file is written and read
    const Session before = Sessions().Current();
    Session started;
    Session previous;
    // The running session is still handed back through the first argument.
    Sessions().Start(started, previous);  // running: nothing to resume
    EXPECT_EQ(started, before);
    Session closed;
    EXPECT_TRUE(Sessions().Close(closed, previous));
    // The second Close also returns true; only the logged error tells it from the first.
    EXPECT_TRUE(Sessions().Close(closed, previous));
    const auto errors = run.Logged(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("(state error) ZTR tried to double Start() a session."), std::string::npos);
    EXPECT_NE(errors[1].find("(state error) ZTR tried to double Close() a session."), std::string::npos);

    // This manager has neither started a session nor read a file, so Close has nothing to work on
    // and returns false.
    SessionMan empty;
    EXPECT_FALSE(empty.Close(closed, previous));
    EXPECT_NE(
        run.Logged(engine::LogType::Error).back().find("(init error) we're still seeing the code stripping issue..."),
        std::string::npos);
}

TEST(SessionManTest, ABirthDateReplyOverridesTheColumnsOrChangesNothing) {
    ZtrTestbed run(Quiet());
    run.h.clock().SetUtcTicks(Utc(2024, 6, 1, 8));
    run.Launch();
    const int64_t born = Sessions().BirthDay().Ticks();
    // A missing member, a null, text that is no JSON, an array, and a string where a number
    // belongs. Each must throw before the stored date is touched.
    for (const char* bad : {"{}", R"({"birth_date":null})", "not json", "[1]", R"({"birth_date":"soon"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(Sessions().ReceiveBirthdate(bad));
        EXPECT_EQ(Sessions().BirthDay().Ticks(), born);
    }
    // That this reply throws is already asserted in the loop above; here only the message is
    // checked.
    try {
        Sessions().ReceiveBirthdate("{}");
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "ZelkorCloud (package) client errored: \"SessionMan.ReceiveBirthdate(): response did not contain "
                     "\"birth_date\"!\"");
    }
    Sessions().ReceiveBirthdate(R"({"birth_date":1700000000})");
    EXPECT_EQ(Schema::UnixSeconds(Sessions().BirthDay().Ticks()), 1700000000);
    // The reply is saved to the player preference too, so that it outlasts the session file.
    EXPECT_EQ(Ostrel::DateTimes::GetPlayerPref(SessionMan::PREFKEY_BIRTHDAY), Sessions().BirthDay());
    ZelkorCloud::Advanced::LogEvent("After", RecordMap());
    EXPECT_EQ(Integer(run.Queued("e").back(), "birth_date"), 1700000000);
    // The date received lies in 2023 and the clock stands in June 2024, so the device no longer
    // counts as new.
    EXPECT_FALSE(Flag(run.Queued("e").back(), "device_new"));
    Sessions().ReceiveBirthdate(R"({"birth_date":1717228800})");  // 2024-06-01: today
    ZelkorCloud::Advanced::LogEvent("Today", RecordMap());
    EXPECT_TRUE(Flag(run.Queued("e").back(), "device_new"));
    // Year one is the unset time: the column reads 0, as a later launch makes it.
    Sessions().ReceiveBirthdate(R"({"birth_date":-62135596800})");
    EXPECT_EQ(Sessions().BirthDay().Ticks(), 0);
    ZelkorCloud::Advanced::LogEvent("Year one", RecordMap());
    EXPECT_EQ(Integer(run.Queued("e").back(), "birth_date"), 0);
}

}  // namespace
}  // namespace Quellix::ZTR::testing
