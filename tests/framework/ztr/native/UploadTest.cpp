// Uploads against the loopback back end: the two paths and their bodies,
// the capacity trigger, the wait for the country, sends that overlap, the
// periodic uploader and records that went to disk while offline.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/TimeSpan.h"
#include "core/device/DeviceSpy.h"
#include "core/device/GeoIP.h"
#include "engine/web/WebService.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/SessionMan.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/framework/ztr/ZtrTestbed.h"
#include "tests/framework/ztr/native/ZtrBackEnd.h"
#include "tests/support/RealTimeSteps.h"

namespace Quellix::ZTR::testing {
namespace {

using engine::testing::StepWithClockHeldUntil;

// Frames that take no time until the condition holds: the client's clock moves only where a test moves it.
#define STEP_UNTIL(run, condition) ASSERT_TRUE(StepWithClockHeldUntil((run).h, [&] { return condition; })) << #condition

// The uuids keep the order of the records, so comparing the result with an upload's uuids checks
// the order of sending as well as the content.
std::vector<std::string> UuidsOf(const RecordList& records) {
    std::vector<std::string> uuids;
    for (const RecordMap& record : records) uuids.push_back(Text(record, "uuid"));
    return uuids;
}

// The events pass a RecordMap that holds no map, so their records have no "custom" column. Tests
// pick the count to stay below or to reach the capacity of five.
void LogEvents(int count, const char* name = "Tick") {
    for (int i = 0; i < count; ++i) ZelkorCloud::Advanced::LogEvent(name, RecordMap());
}

// A map column of a record (its "custom" or "custom_dimensions"), or none.
RecordMap MapColumn(const RecordMap& record, std::string_view column) {
    // A missing column and one that holds no map both give the empty handle, which tests as false.
    // A caller must know that the map is there before it uses -> on the result.
    const RecordMap* map = AsRecordMap(Column(record, column));
    return map != nullptr ? *map : RecordMap();
}

// Adding half a second before the integer division rounds to the nearest second: 10.4 s gives 10
// and 10.5 s gives 11. This holds for spans that are not negative.
int64_t RoundedSeconds(int64_t ticks) {
    return (ticks + base::TimeSpan::TicksPerSecond / 2) / base::TimeSpan::TicksPerSecond;
}

// After launch: the session start went out alone and the uploader waits its interval.
void SettleFirstUpload(ZtrTestbed& run, ZtrBackEnd& back) {
    // The upload count rises as soon as the request is at the back end, before the client has
    // handled the answer. The empty pending list shows that the answer was handled, and IsYielding
    // that the uploader is back in its wait. Tests that change the plan, the clock or the uploader
    // next rely on all three.
    STEP_UNTIL(
        run, back.UploadCount() == 1 && ZelkorCloud::Queue()->Pending().empty() && ZelkorCloud::Queue()->IsYielding());
}

// Follows one record and then two through the periodic uploader, and compares the body that
// arrives with the JSON made from the queue beforehand.
TEST(UploadTest, OneRecordGoesToItsOwnAddressTwoAsOneBatchWithTheKey) {
    ZtrBackEnd back;
    // The testbed is declared after the back end, so it is destroyed first and the client goes
    // down while its server still exists. With the capacity at 0, the queued events wait for the
    // interval.
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    // This must be read before any frame sends the record: afterwards the queue no longer holds
    // it, and its country has changed.
    const std::string startJson = JsonOf(run.Queued("s")[0]);
    SettleFirstUpload(run, back);
    auto uploads = back.Uploads();
    EXPECT_EQ(uploads[0].path, ZtrBackEnd::LOG_PATH);
    EXPECT_EQ(uploads[0].apiKey, "test-key");
    EXPECT_EQ(uploads[0].contentType, "application/json");
    // The first upload waited for the country, which the queued record then carried.
    EXPECT_EQ(back.CountryRequests(), 1);
    EXPECT_NE(uploads[0].body.find("\"country\":\"de\""), std::string::npos) << uploads[0].body;
    // Both country codes have two letters, so an equal length shows that the value was replaced
    // and that no column was added or dropped on the way.
    EXPECT_EQ(uploads[0].body.size(), startJson.size());  // "nz" became "de"

    LogEvents(2);
    // Written while both events are still queued, since the send takes them out. The upload must
    // match this text byte for byte, order of records included.
    const std::string batch = ClientJson::WriteBatch(ZelkorCloud::LogQueue());
    run.Step(5);
    EXPECT_EQ(back.UploadCount(), 1);  // until the interval is over
    // STEP_UNTIL holds the clock, so the interval can pass only by moving it here. Without this
    // line the wait for the second upload would fail.
    run.h.clock().AdvanceSeconds(10);
    STEP_UNTIL(run, back.UploadCount() == 2);
    uploads = back.Uploads();
    EXPECT_EQ(uploads[1].path, ZtrBackEnd::BATCH_PATH);
    EXPECT_EQ(uploads[1].body, batch);
    EXPECT_EQ(uploads[1].body.substr(0, 10), "{\"data\":[{");
    EXPECT_EQ(uploads[1].apiKey, "test-key");
    STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().empty());
    // One session start and two events, each counted under its own uuid.
    EXPECT_EQ(back.Delivered().size(), 3u);
}

TEST(UploadTest, TheFifthRecordIsSentAtOnceWhetherTheUploaderWaitsOrNot) {
    for (const bool uploaderRunning : {true, false}) {
        SCOPED_TRACE(uploaderRunning ? "uploader waiting its interval" : "no uploader");
        ZtrBackEnd back;
        // With an interval this long the periodic uploader cannot cause the second upload, so only
        // the fifth record can.
        ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
        run.Launch();
        SettleFirstUpload(run, back);
        if (!uploaderRunning) ZelkorCloud::Queue()->StopPostingQueue();
        LogEvents(4);
        run.Step(30);
        // Four records are one short of the capacity: thirty frames go by and nothing leaves the
        // queue.
        EXPECT_EQ(back.UploadCount(), 1);
        EXPECT_EQ(ZelkorCloud::LogQueue().size(), 4u);
        LogEvents(1);
        // Read with no frame in between, because the call that logs the fifth record itself moves
        // the batch from the queue to the pending list. A frame here could already change what is
        // pending.
        const RecordList sent = ZelkorCloud::Queue()->Pending();
        EXPECT_EQ(sent.size(), 5u);  // on its way in this very frame
        EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
        STEP_UNTIL(run, back.UploadCount() == 2);
        EXPECT_EQ(back.Uploads()[1].path, ZtrBackEnd::BATCH_PATH);
        EXPECT_EQ(back.Uploads()[1].uuids, UuidsOf(sent));
        // The state of the uploader is settled only once the answer has been handled, so the check
        // below has to wait for this.
        STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().empty());
        // The uploader runs again after the immediate send, or goes on waiting.
        EXPECT_EQ(ZelkorCloud::Queue()->IsUploaderRunning(), uploaderRunning);
    }
}

// A lookup that never answers during the test must delay an immediate send for a moment only,
// unlike the uploader's first send, which waits until the lookup ends.
TEST(UploadTest, AnImmediateSendWaitsBrieflyForARunningCountryLookup) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    SettleFirstUpload(run, back);
    // With the uploader stopped, the five events below are the only thing that can start a send,
    // so the delay seen here belongs to the immediate send.
    ZelkorCloud::Queue()->StopPostingQueue();
    back.SetCountry("FR", true);
    Ostrel::DeviceSpy::GeoIP::Fetch(30)->AwaitRoutine();  // a fresh lookup, held at the server
    // The second country request must have reached the server before the events are logged; the
    // first was made at launch. Otherwise the send might find no lookup running and go out without
    // a wait.
    STEP_UNTIL(run, Ostrel::DeviceSpy::GeoIP::IsFetching() && back.CountryRequests() == 2);
    LogEvents(5);
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 5u);  // held back...
    // No frame runs between the logging and this check, so the tries are used up while the events
    // are being logged, not over later frames.
    EXPECT_GE(ZelkorCloud::Queue()->PreDelayTries(), LogQueue::MAX_PREDELAYS);
    run.Step(3);  // ...for 20 ms, then sent whatever the lookup does
    EXPECT_EQ(ZelkorCloud::Queue()->Pending().size(), 5u);
    STEP_UNTIL(run, back.UploadCount() == 2);
    // The lookup is still running although the upload has arrived, which proves that the send went
    // out without its answer.
    EXPECT_TRUE(Ostrel::DeviceSpy::GeoIP::IsFetching());
    back.ReleaseCountry();
}

TEST(UploadTest, AStaleCountryLookedUpBeforeASendArrivesInTheRecords) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    SettleFirstUpload(run, back);
    // The uploader is out of the way before the clock jumps by 31 days, so the second upload comes
    // from the five events and not from an interval that ran out.
    ZelkorCloud::Queue()->StopPostingQueue();
    back.SetCountry("FR");
    run.h.clock().SetUtcTicks(run.h.clock().UtcTicks() + 31 * base::TimeSpan::TicksPerDay);  // older than 30 days
    LogEvents(5);  // the send's pre-delay starts a new lookup
    run.Step(2);   // the send goes after its 20 ms, whatever the lookup does
    // Both conditions stand in one wait because the lookup and the upload run side by side and may
    // reach the back end in either order.
    STEP_UNTIL(run, back.CountryRequests() == 2 && back.UploadCount() == 2);
    // Nobody else waits for that lookup: its country arrives only because the queue steps it.
    STEP_UNTIL(run, Ostrel::DeviceSpy::CountryISOString() == std::optional<std::string>("FR"));
    ZelkorCloud::Advanced::LogEvent("After", RecordMap());
    // The lookup gives "FR" in capitals while records carry the country in lower case. The event
    // is logged after the lookup has ended, so it takes the new country from the start.
    EXPECT_EQ(Text(ZelkorCloud::LogQueue().back(), "country"), "fr");
}

TEST(UploadTest, TheUploadersFirstSendWaitsForTheCountryWithoutLimit) {
    ZtrBackEnd back;
    back.SetCountry("FR", true);
    ZtrTestbed run(back.Options());
    run.Launch();
    // The frames below prove something only if the lookup is already waiting at the server, so the
    // test first waits for its request.
    STEP_UNTIL(run, back.CountryRequests() == 1);
    run.Step(400);  // far more checks than the pre-delay's limit
    EXPECT_EQ(back.UploadCount(), 0);
    back.ReleaseCountry();
    // Releasing the country is the only change since the 400 idle frames, so the upload that
    // follows was waiting for exactly that.
    STEP_UNTIL(run, back.UploadCount() == 1);
    EXPECT_NE(back.Uploads()[0].body.find("\"country\":\"fr\""), std::string::npos);
}

// An immediate send while the uploader waits its interval suspends it
// ("sus") for as long as the send is in flight; delivered or not, the
// uploader then runs again under a new key. A failed send's records go to
// the spool.
TEST(UploadTest, AnImmediateSendSuspendsTheUploaderUntilItEnds) {
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        ZtrBackEnd back;
        ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
        run.Launch();
        SettleFirstUpload(run, back);
        ASSERT_TRUE(run.Queue()->IsUploaderRunning());
        // Kept to compare with the key after the send: a different key shows that the uploader was
        // started anew rather than carried on.
        const std::optional<std::string> waiting = run.Queue()->PostRoutineKey();
        // The plan counts uploads from 0. Number 0 is the session start, which has already gone,
        // so number 1 is the immediate send that gets the status under test.
        back.SetPlan([&](int upload) { return ZtrBackEnd::Reply{.status = upload == 1 ? status : 200}; });
        // Holding starts only after the first upload has settled; held earlier, the session start
        // would never be answered and SettleFirstUpload would fail.
        back.Hold();
        LogEvents(2);
        // Two records are below the capacity, so logging them sends nothing and this call is what
        // starts the send.
        ZelkorCloud::SendLogsNow();
        EXPECT_EQ(run.Queue()->Pending().size(), 2u);
        EXPECT_EQ(run.Queue()->PostRoutineKey(), std::string(LogQueue::KEY_SUSPENDED));
        STEP_UNTIL(run, back.Waiting() == 1);
        // Ten frames with the send still unanswered: the uploader must not come back by itself
        // while the send is in flight.
        run.Step(10);
        EXPECT_EQ(run.Queue()->PostRoutineKey(), std::string(LogQueue::KEY_SUSPENDED));
        EXPECT_FALSE(run.Queue()->IsUploaderRunning());
        back.ReleaseAll();
        STEP_UNTIL(run, run.Queue()->Pending().empty());
        EXPECT_TRUE(run.Queue()->IsUploaderRunning());
        EXPECT_NE(run.Queue()->PostRoutineKey(), waiting);
        // The queue is empty in both cases. With 200 all three records are delivered and there is
        // no file; with 500 the two events sit in one spool file and only the session start counts
        // as delivered.
        EXPECT_TRUE(run.Queue()->Logs().empty());
        EXPECT_EQ(run.SpoolFiles().size(), status == 200 ? 0u : 1u);
        EXPECT_EQ(back.Delivered().size(), status == 200 ? 3u : 1u);
    }
}

// Two immediate sends are in flight together and are answered one after the other. Each answer may
// settle only the records of its own send, and in the end every record has arrived exactly once,
// whichever send failed.
TEST(UploadTest, OverlappingSendsEachAnswerForTheirOwnRecords) {
    struct Case {
        const char* name;
        int firstStatus;
        int secondStatus;
    };
    for (const Case c : {Case{"first delivered, second fails", 200, 500},
                         Case{"first fails, second delivered", 500, 200}, Case{"both delivered", 200, 200}}) {
        SCOPED_TRACE(c.name);
        ZtrBackEnd back;
        ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
        run.Launch();
        SettleFirstUpload(run, back);
        ZelkorCloud::Queue()->StopPostingQueue();
        // Upload 0 was the session start, so the two overlapping sends are numbers 1 and 2. The
        // spool's later uploads have higher numbers and succeed.
        back.SetPlan([&](int upload) {
            return ZtrBackEnd::Reply{.status = upload == 1 ? c.firstStatus : upload == 2 ? c.secondStatus : 200};
        });
        back.Hold();
        LogEvents(5, "First");
        const auto first = UuidsOf(ZelkorCloud::Queue()->Pending());
        // The first send must be at the back end before the second is started; this fixes which of
        // the two is number 1 in the plan and in the calls to Release.
        STEP_UNTIL(run, back.Waiting() == 1);
        LogEvents(5, "Second");
        // Both sends are pending here, so this list holds the uuids of both: 5 + 5 = 10. The last
        // loop of the test therefore checks the records of the first send too.
        const auto second = UuidsOf(ZelkorCloud::Queue()->Pending());
        ASSERT_EQ(second.size(), 10u);
        STEP_UNTIL(run, back.Waiting() == 2);

        // Only the first send is answered. Its five records leave the pending list, 10 - 5 = 5,
        // while those of the second send stay until their own answer.
        back.Release(1);
        STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().size() == 5);
        back.Release(2);
        STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().empty());
        // A failed send's records went to the spool (the queue's policy) with
        // the send then in flight; the next focus gain brings back only what
        // was not delivered, and the spool empties.
        EXPECT_EQ(run.SpoolFiles().empty(), c.firstStatus == 200 && c.secondStatus == 200);
        back.ReleaseAll();
        // One second away is short enough to resume the same session, so no session records are
        // added and the total stays at 1 + 5 + 5 = 11.
        run.Away(1);
        STEP_UNTIL(run, back.Delivered().size() == 11u && run.SpoolFiles().empty() &&
                            ZelkorCloud::Queue()->Pending().empty() && ZelkorCloud::LogQueue().empty());
        // A count of two would mean that records written to disk while their send was in flight
        // were sent again from the spool after that send had succeeded.
        for (const auto& [uuid, times] : back.Delivered()) EXPECT_EQ(times, 1) << uuid;
        for (const std::string& uuid : second) EXPECT_TRUE(back.Delivered().contains(uuid)) << uuid;
    }
}

// Two launches against the back end: a scripted focus timeline gives its
// session starts and closes around the events, each with its columns, on
// the one-record and the batch paths.
TEST(UploadTest, AFocusTimelineOverTwoLaunchesDeliversItsRecordsWithTheirColumns) {
    ZtrBackEnd back;
    engine::testing::TemporaryFolder folder;
    // Both launches use this folder, so the second finds the session and the unsent record that
    // the first left behind.
    const ZtrTestbed::Options options = back.Options([&](ZtrTestbed::Options& o) { o.persistent = folder.path(); });
    const auto now = [] { return base::DateTime::UtcNow().Ticks(); };
    // These times are taken during the first launch but checked after both have ended, so they
    // live outside the two blocks.
    int64_t firstStart = 0;
    int64_t firstPause = 0;
    int64_t secondPause = 0;
    int64_t secondStart = 0;
    int64_t quitAt = 0;
    const int64_t nextLaunch = Utc(2024, 5, 6, 11);
    {
        ZtrTestbed run(options);
        // The clock is set before the launch, because the session start takes its time from it.
        // The next launch, at 11, lies two hours later.
        run.h.clock().SetUtcTicks(Utc(2024, 5, 6, 9));
        run.Launch();
        firstStart = ZelkorCloud::SessionMan().Current().FirstStart();
        SettleFirstUpload(run, back);
        // Set after the session start has gone out: that record arrives with no dimensions, while
        // each later one checked for "skin" carries it.
        ZelkorCloud::Dimensions().Set("skin", std::string("doggy"));
        RecordMap attributes = InternalPools::GetMap();
        attributes->Set("mode", std::string("duel"));
        attributes->Set("score", int64_t{3});
        ZelkorCloud::Advanced::LogEvent("Game_Start", std::move(attributes));
        ZelkorCloud::Advanced::LogEvent("Game_End", RecordMap());
        // Ten seconds end the uploader's interval, and the two queued events then leave as one
        // batch.
        run.h.clock().AdvanceSeconds(10);
        STEP_UNTIL(run, back.UploadCount() == 2 && run.Queue()->Pending().empty());
        // The time is read just before Away, whose focus loss happens at this very moment, so it
        // is the time of the pause.
        firstPause = now();
        run.Away(30);  // resumed: no session records
        ZelkorCloud::Advanced::LogEvent("Resumed", RecordMap());
        STEP_UNTIL(run, back.UploadCount() == 3 && run.Queue()->Pending().empty());
        secondPause = now();
        run.Away(120);  // too late: the first session closes, a second starts
        secondStart = ZelkorCloud::SessionMan().Current().FirstStart();
        STEP_UNTIL(run, back.UploadCount() == 4 && run.Queue()->Pending().empty());
        // Five seconds do not end the interval, so no further upload starts before the quit. They
        // also give the second session a length to check.
        run.h.clock().AdvanceSeconds(5);
        quitAt = now();
    }  // quits: the second session closes, its record waits for the next launch
    {
        ZtrTestbed next(options);
        next.h.clock().SetUtcTicks(nextLaunch);
        next.Launch();
        // The close left by the quit and the new session start leave together, as the fifth
        // upload.
        STEP_UNTIL(next, back.UploadCount() == 5 && next.Queue()->Pending().empty());
    }

    const auto uploads = back.Uploads();
    ASSERT_EQ(uploads.size(), 5u);
    // The uploads carry 1, 2, 1, 2 and 2 records, which makes the eight types checked below. A
    // single record takes the log path, more than one the batch path.
    const std::string_view paths[] = {ZtrBackEnd::LOG_PATH, ZtrBackEnd::BATCH_PATH, ZtrBackEnd::LOG_PATH,
                                      ZtrBackEnd::BATCH_PATH, ZtrBackEnd::BATCH_PATH};
    for (size_t i = 0; i < uploads.size(); ++i) {
        EXPECT_EQ(uploads[i].path, paths[i]) << i;
        EXPECT_TRUE(uploads[i].delivered) << i;
    }
    const RecordList records = back.DeliveredRecords();
    std::vector<std::string> types;
    for (const RecordMap& record : records) types.push_back(Text(record, "type"));
    // An ASSERT, since the fixed indexes below are valid only if exactly these records arrived in
    // this order.
    ASSERT_EQ(types, (std::vector<std::string>{"s", "e", "e", "e", "c", "s", "c", "s"}));
    const RecordMap& start1 = records[0];
    const RecordMap& close1 = records[4];
    const RecordMap& start2 = records[5];
    const RecordMap& close2 = records[6];
    const RecordMap& start3 = records[7];

    // ColumnsWith adds the columns that records have in common, such as "type" and "data_conn", so
    // these lists name only what sets each kind apart.
    const auto event = ColumnsWith({"custom_dimensions", "name", "nth", "session_uuid"});
    const auto close = ColumnsWith({"closed_at", "custom_dimensions", "last_session_ended", "last_session_started",
                                    "session_uuid", "total_session_sec"});
    // A session start names the previous session only if there was one, so the very first start
    // lacks these columns. A close has the last_session columns even then, with 0 for none.
    const auto laterStart =
        ColumnsWith({"custom_dimensions", "first_session_today", "last_session_ended", "last_session_started",
                     "sec_since_last_session", "session_started", "session_uuid"});
    EXPECT_EQ(Columns(start1),
              ColumnsWith({"custom_dimensions", "first_session_today", "session_started", "session_uuid"}));
    EXPECT_EQ(Columns(records[1]), ColumnsWith({"custom", "custom_dimensions", "name", "nth", "session_uuid"}));
    EXPECT_EQ(Columns(records[2]), event);
    EXPECT_EQ(Columns(records[3]), event);
    EXPECT_EQ(Columns(close1), close);
    EXPECT_EQ(Columns(close2), close);
    EXPECT_EQ(Columns(start2), laterStart);
    EXPECT_EQ(Columns(start3), laterStart);
    EXPECT_EQ(Text(start1, "data_conn"), "wifi");

    // The events: in order, in the first session, with their attributes and the dimension set before them.
    const std::string first = Text(start1, "session_uuid");
    EXPECT_EQ(first.size(), 32u);
    // The column is there with an empty map in it, which is why the result can be used without a
    // check.
    EXPECT_EQ(MapColumn(start1, "custom_dimensions")->Count(), 0);
    const char* const names[] = {"Game_Start", "Game_End", "Resumed"};
    for (int i = 0; i < 3; ++i) {
        const RecordMap& record = records[static_cast<size_t>(1 + i)];
        EXPECT_EQ(Text(record, "name"), names[i]);
        // The number counts events within the session from 1 and goes on across uploads and the
        // short pause: "Resumed" is 3 although it travelled alone.
        EXPECT_EQ(Integer(record, "nth"), i + 1);
        EXPECT_EQ(Text(record, "session_uuid"), first);
        EXPECT_EQ(Text(MapColumn(record, "custom_dimensions"), "skin"), "doggy");
    }
    const RecordMap custom = MapColumn(records[1], "custom");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->Count(), 2);
    EXPECT_EQ(Text(custom, "mode"), "duel");
    EXPECT_EQ(Integer(custom, "score"), 3);

    // The first session: paused twice, closed at its last pause when the return came too late.
    EXPECT_EQ(Text(close1, "session_uuid"), first);
    // The close is written at the return, yet its time is that of the pause 120 seconds earlier.
    EXPECT_EQ(Text(close1, "closed_at"), Schema::FormatTime(secondPause));
    // Only time in focus counts, and the sum is rounded once. For example, with a start at 0 s, a
    // pause at 10 s, a return at 40 s and a pause at 41 s, the total is 10 + 1 = 11, not 41.
    EXPECT_EQ(Integer(close1, "total_session_sec"), RoundedSeconds(firstPause - firstStart + secondPause -
                                                                   (firstPause + 30 * base::TimeSpan::TicksPerSecond)));
    EXPECT_EQ(Integer(close1, "last_session_started"), 0);
    EXPECT_EQ(Integer(close1, "last_session_ended"), 0);
    const std::string second = Text(start2, "session_uuid");
    EXPECT_NE(second, first);
    EXPECT_EQ(Integer(start2, "session_started"), Schema::UnixSeconds(secondStart));
    EXPECT_EQ(Integer(start2, "last_session_started"), Schema::UnixSeconds(firstStart));
    EXPECT_EQ(Integer(start2, "last_session_ended"), Schema::UnixSeconds(secondPause));
    // The gap runs from the last pause, not from the first session's start, so it is exactly the
    // time spent away.
    EXPECT_EQ(Integer(start2, "sec_since_last_session"), 120);
    EXPECT_FALSE(Flag(start2, "first_session_today"));
    // Dimensions are not tied to a session: the one set during the first is still there in the
    // second.
    EXPECT_EQ(Text(MapColumn(start2, "custom_dimensions"), "skin"), "doggy");

    // The second session: closed at the quit, reported by the next launch.
    EXPECT_EQ(Text(close2, "session_uuid"), second);
    EXPECT_EQ(Text(close2, "closed_at"), Schema::FormatTime(quitAt));
    // This session was never paused, so its length is the plain difference between start and quit.
    EXPECT_EQ(Integer(close2, "total_session_sec"), RoundedSeconds(quitAt - secondStart));
    EXPECT_EQ(Integer(close2, "last_session_started"), Schema::UnixSeconds(firstStart));
    EXPECT_EQ(Integer(close2, "last_session_ended"), Schema::UnixSeconds(secondPause));
    EXPECT_NE(Text(start3, "session_uuid"), second);
    EXPECT_EQ(Integer(start3, "session_started"), Schema::UnixSeconds(nextLaunch));
    // The next launch can know this only from what the first left in the shared folder. The quit
    // counts as the end of the session, just as a pause that lasted too long does.
    EXPECT_EQ(Integer(start3, "last_session_ended"), Schema::UnixSeconds(quitAt));
    EXPECT_EQ(Integer(start3, "sec_since_last_session"), RoundedSeconds(nextLaunch - quitAt));
}

TEST(UploadTest, RecordsLoggedOfflineGoOutAtTheNextFocusGainOnceOnline) {
    ZtrBackEnd back;
    ZtrTestbed run(
        back.Options([](ZtrTestbed::Options& o) { o.reachability = engine::NetworkReachability::NotReachable; }));
    run.Launch();
    LogEvents(7);  // five to a spool file, three in the queue with the session start
    run.Step(30);
    run.h.engine().NotifyFocus(false);  // the three too
    // One file comes from the capacity trigger while offline and one from the focus loss. No
    // record is left only in memory.
    ASSERT_EQ(run.SpoolFiles().size(), 2u);
    EXPECT_EQ(back.UploadCount(), 0);
    // The network has to be back before focus returns, because it is the focus gain that brings
    // the spool files back for sending.
    run.SetReachable(true);
    run.h.clock().AdvanceSeconds(120);
    run.h.engine().NotifyFocus(true);  // a new session: two more records
    // Eight records were logged offline, the session start and seven events. The 120 seconds away
    // add a close and a new start, which makes ten.
    STEP_UNTIL(run, back.Delivered().size() == 10u && run.SpoolFiles().empty() &&
                        ZelkorCloud::Queue()->Pending().empty() && ZelkorCloud::LogQueue().empty());
    for (const auto& [uuid, times] : back.Delivered()) EXPECT_EQ(times, 1) << uuid;
}

TEST(UploadTest, AFailedPeriodicUploadWaitsForTheNextCycleAndWritesNothing) {
    ZtrBackEnd back;
    // Only the first upload, number 0, fails; the one in the next cycle succeeds.
    back.SetPlan([](int upload) { return ZtrBackEnd::Reply{.status = upload == 0 ? 503 : 200}; });
    ZtrTestbed run(back.Options());
    run.Launch();
    STEP_UNTIL(run, back.UploadCount() == 1 && ZelkorCloud::Queue()->Pending().empty());
    // This differs from a failed immediate send, whose records go to the spool: here the record
    // simply waits in memory.
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 1u);  // back in the queue
    EXPECT_TRUE(run.SpoolFiles().empty());
    run.h.clock().AdvanceSeconds(10);
    STEP_UNTIL(run, back.Delivered().size() == 1u);
    // The same record goes out again under the same uuid, so the back end can recognise a repeat.
    EXPECT_EQ(back.Uploads()[1].uuids, back.Uploads()[0].uuids);
}

TEST(UploadTest, EverySuccessfulUploadRaisesTheLogsSentEvent) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    const engine::Ref<ZelkorCloud> settings = ZelkorCloud::Current();
    ASSERT_TRUE(settings);
    int raised = 0;
    settings->m_OnLogsSent.SetEnabled(true);
    // The listener has to be in place before the first upload is answered, so it is added before
    // SettleFirstUpload runs any frames. It counts first and then throws, so the count holds
    // although each call fails.
    settings->m_OnLogsSent.AddListener([&] {
        ++raised;
        throw std::runtime_error("a listener fails");
    });
    SettleFirstUpload(run, back);
    EXPECT_EQ(raised, 1);
    // The listener's error is reported; the records arrived all the same.
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
    EXPECT_TRUE(run.SpoolFiles().empty());
    // Exactly one report for one raised event: the error was caught and logged, and did not stop
    // the handling of the upload.
    EXPECT_EQ(run.Logged(engine::LogType::Exception).size(), 1u);
}

TEST(UploadTest, AfterWarmUpThePoolServesEveryMap) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    SettleFirstUpload(run, back);
    ZelkorCloud::Dimensions().Set("skin", std::string("doggy"));
    // One round logs five events, which reaches the capacity and sends them at once. It then waits
    // until nothing is pending, because the maps of records still in flight are not free for the
    // next round.
    const auto round = [&] {
        for (int i = 0; i < 5; ++i) {
            RecordMap attributes = InternalPools::GetMap(10);
            for (int a = 0; a < 10; ++a) attributes->Set("attribute_" + std::to_string(a), int64_t{a});
            ZelkorCloud::Advanced::LogEvent("Pooled", std::move(attributes));
        }
        return StepWithClockHeldUntil(run.h, [] { return ZelkorCloud::Queue()->Pending().empty(); });
    };
    // The first rounds may still make new maps; counting starts only once the pool has enough for
    // a whole round.
    for (int warm = 0; warm < 3; ++warm) ASSERT_TRUE(round());
    const InternalPools::Counts before = InternalPools::Counted();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(round());
    const InternalPools::Counts after = InternalPools::Counted();
    EXPECT_EQ(after.made, before.made);
    // Five rounds of five records with four maps each give at least 100 reuses. The check allows
    // more, as other code may take maps too.
    EXPECT_GE(after.reused - before.reused, 5 * 5 * 4);  // attributes, record, custom, dimensions
    // The session start plus 3 warm-up and 5 counted rounds of five records: 1 + 40 = 41.
    EXPECT_EQ(back.Delivered().size(), 1u + 8 * 5);
}

TEST(UploadTest, TheBirthDateRequestAndItsReplies) {
    struct Case {
        const char* name;
        ZtrBackEnd::Reply reply;
        bool changes;
    };
    // The status error and the time-out carry the same good body as the first case, so it is the
    // failed request, not the content, that must keep the date from changing.
    const Case cases[] = {
        {"good", {.body = R"({"birth_date":1700000000})"}, true},
        {"no birth_date", {.body = R"({"born":1})"}, false},
        {"not JSON", {.body = "<html>"}, false},
        {"a status error", {.status = 500, .body = R"({"birth_date":1700000000})"}, false},
        {"time-out", {.body = R"({"birth_date":1700000000})", .delay = ZtrBackEnd::NEVER_IN_TIME}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The short time-out keeps the case whose reply never comes in time from holding up the
        // test.
        ZtrBackEnd back(ZtrBackEnd::SHORT_TIME_OUT);
        // Set before the launch, since the launch itself leads to the request.
        back.SetBirthdate(c.reply);
        ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
        run.Launch();
        STEP_UNTIL(run, back.BirthdateRequests().size() == 1);
        const auto request = back.BirthdateRequests()[0];
        EXPECT_EQ(request.body, "{\"device_uuid\":\"" + Ostrel::DeviceSpy::UDID() + "\",\"birth_date\":1704067200}");
        EXPECT_EQ(request.Header("x-zelkor-cloud-api-key"), "test-key");
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        // The reply is handled a frame after it ends; the frames go on whatever it holds.
        STEP_UNTIL(run, run.h.engine().web().InFlight() == 0);
        run.Step(3);
        // When the reply is of no use, the client keeps the date that it sent in its own request.
        const int64_t expected = c.changes ? 1700000000 : 1704067200;
        EXPECT_EQ(Schema::UnixSeconds(ZelkorCloud::SessionMan().BirthDay().Ticks()), expected);
        // A record logged after the reply shows that the date in use also reaches the records, not
        // just the session manager.
        ZelkorCloud::Advanced::LogEvent("After", RecordMap());
        EXPECT_EQ(Integer(run.Queued("e").back(), "birth_date"), expected);
        const auto reports = run.Logged(engine::LogType::Exception);
        if (std::string(c.name) == "no birth_date") {
            ASSERT_FALSE(reports.empty());
            EXPECT_NE(reports.back().find("did not contain \"birth_date\"!"), std::string::npos) << reports.back();
        }
    }
}

}  // namespace
}  // namespace Quellix::ZTR::testing
