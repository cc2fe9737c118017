// Uploads against the loopback back end: the two paths and their bodies,
// the capacity trigger, the wait for the country, sends that overlap, the
// periodic uploader and records that went to disk while offline.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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

using engine::testing::StepUntil;

#define STEP_UNTIL(run, condition) ASSERT_TRUE(StepUntil((run).h, [&] { return condition; }, 15.0f)) << #condition

std::vector<std::string> UuidsOf(const RecordList& records) {
    std::vector<std::string> uuids;
    for (const RecordMap& record : records) uuids.push_back(Text(record, "uuid"));
    return uuids;
}

void LogEvents(int count, const char* name = "Tick") {
    for (int i = 0; i < count; ++i) ZelkorCloud::Advanced::LogEvent(name, RecordMap());
}

// After launch: the session start went out alone and the uploader waits its interval.
void SettleFirstUpload(ZtrTestbed& run, ZtrBackEnd& back) {
    STEP_UNTIL(run, back.UploadCount() == 1 && ZelkorCloud::Queue()->Pending().empty() &&
                        ZelkorCloud::Queue()->IsYielding());
}

TEST(UploadTest, OneRecordGoesToItsOwnAddressTwoAsOneBatchWithTheKey) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    const std::string startJson = JsonOf(run.Queued("s")[0]);
    SettleFirstUpload(run, back);
    auto uploads = back.Uploads();
    EXPECT_EQ(uploads[0].path, ZtrBackEnd::LOG_PATH);
    EXPECT_EQ(uploads[0].apiKey, "test-key");
    EXPECT_EQ(uploads[0].contentType, "application/json");
    // The first upload waited for the country, which the queued record then carried.
    EXPECT_EQ(back.CountryRequests(), 1);
    EXPECT_NE(uploads[0].body.find("\"country\":\"de\""), std::string::npos) << uploads[0].body;
    EXPECT_EQ(uploads[0].body.size(), startJson.size());  // "nz" became "de"

    LogEvents(2);
    const std::string batch = ClientJson::WriteBatch(ZelkorCloud::LogQueue());
    run.Step(5);
    EXPECT_EQ(back.UploadCount(), 1);  // until the interval is over
    run.h.clock().AdvanceSeconds(10);
    STEP_UNTIL(run, back.UploadCount() == 2);
    uploads = back.Uploads();
    EXPECT_EQ(uploads[1].path, ZtrBackEnd::BATCH_PATH);
    EXPECT_EQ(uploads[1].body, batch);
    EXPECT_EQ(uploads[1].body.substr(0, 10), "{\"data\":[{");
    EXPECT_EQ(uploads[1].apiKey, "test-key");
    STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().empty());
    EXPECT_EQ(back.Delivered().size(), 3u);
}

TEST(UploadTest, TheFifthRecordIsSentAtOnceWhetherTheUploaderWaitsOrNot) {
    for (const bool uploaderRunning : {true, false}) {
        SCOPED_TRACE(uploaderRunning ? "uploader waiting its interval" : "no uploader");
        ZtrBackEnd back;
        ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
        run.Launch();
        SettleFirstUpload(run, back);
        if (!uploaderRunning) ZelkorCloud::Queue()->StopPostingQueue();
        LogEvents(4);
        run.Step(30);
        EXPECT_EQ(back.UploadCount(), 1);
        EXPECT_EQ(ZelkorCloud::LogQueue().size(), 4u);
        LogEvents(1);
        const RecordList sent = ZelkorCloud::Queue()->Pending();
        EXPECT_EQ(sent.size(), 5u);  // on its way in this very frame
        EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
        STEP_UNTIL(run, back.UploadCount() == 2);
        EXPECT_EQ(back.Uploads()[1].path, ZtrBackEnd::BATCH_PATH);
        EXPECT_EQ(back.Uploads()[1].uuids, UuidsOf(sent));
        STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().empty());
        // The uploader runs again after the immediate send, or goes on waiting.
        EXPECT_EQ(ZelkorCloud::Queue()->IsUploaderRunning(), uploaderRunning);
    }
}

TEST(UploadTest, AnImmediateSendWaitsBrieflyForARunningCountryLookup) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    SettleFirstUpload(run, back);
    ZelkorCloud::Queue()->StopPostingQueue();
    back.SetCountry("FR", true);
    Ostrel::DeviceSpy::GeoIP::Fetch(30)->AwaitRoutine();  // a fresh lookup, held at the server
    STEP_UNTIL(run, Ostrel::DeviceSpy::GeoIP::IsFetching() && back.CountryRequests() == 2);
    LogEvents(5);
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 5u);  // held back...
    EXPECT_GE(ZelkorCloud::Queue()->PreDelayTries(), LogQueue::MAX_PREDELAYS);
    run.Step(3);  // ...for 20 ms, then sent whatever the lookup does
    EXPECT_EQ(ZelkorCloud::Queue()->Pending().size(), 5u);
    STEP_UNTIL(run, back.UploadCount() == 2);
    EXPECT_TRUE(Ostrel::DeviceSpy::GeoIP::IsFetching());
    back.ReleaseCountry();
}

TEST(UploadTest, AStaleCountryLookedUpBeforeASendArrivesInTheRecords) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    SettleFirstUpload(run, back);
    ZelkorCloud::Queue()->StopPostingQueue();
    back.SetCountry("FR");
    run.h.clock().SetUtcTicks(run.h.clock().UtcTicks() + 31 * base::TimeSpan::TicksPerDay);  // older than 30 days
    LogEvents(5);  // the send's pre-delay starts a new lookup
    STEP_UNTIL(run, back.CountryRequests() == 2 && back.UploadCount() == 2);
    // Nobody else waits for that lookup: its country arrives only because the queue steps it.
    STEP_UNTIL(run, Ostrel::DeviceSpy::CountryISOString() == std::optional<std::string>("FR"));
    ZelkorCloud::Advanced::LogEvent("After", RecordMap());
    EXPECT_EQ(Text(ZelkorCloud::LogQueue().back(), "country"), "fr");
}

TEST(UploadTest, TheUploadersFirstSendWaitsForTheCountryWithoutLimit) {
    ZtrBackEnd back;
    back.SetCountry("FR", true);
    ZtrTestbed run(back.Options());
    run.Launch();
    STEP_UNTIL(run, back.CountryRequests() == 1);
    run.Step(400);  // far more checks than the pre-delay's limit
    EXPECT_EQ(back.UploadCount(), 0);
    back.ReleaseCountry();
    STEP_UNTIL(run, back.UploadCount() == 1);
    EXPECT_NE(back.Uploads()[0].body.find("\"country\":\"fr\""), std::string::npos);
}

TEST(UploadTest, OverlappingSendsEachAnswerForTheirOwnRecords) {
    struct Case {
        const char* name;
        int firstStatus;
        int secondStatus;
    };
    for (const Case c : {Case{"first delivered, second fails", 200, 500}, Case{"first fails, second delivered", 500, 200},
                         Case{"both delivered", 200, 200}}) {
        SCOPED_TRACE(c.name);
        ZtrBackEnd back;
        ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
        run.Launch();
        SettleFirstUpload(run, back);
        ZelkorCloud::Queue()->StopPostingQueue();
        back.SetPlan([&](int upload) {
            return ZtrBackEnd::Reply{.status = upload == 1 ? c.firstStatus : upload == 2 ? c.secondStatus : 200};
        });
        back.Hold();
        LogEvents(5, "First");
        const auto first = UuidsOf(ZelkorCloud::Queue()->Pending());
        STEP_UNTIL(run, back.Waiting() == 1);
        LogEvents(5, "Second");
        const auto second = UuidsOf(ZelkorCloud::Queue()->Pending());
        ASSERT_EQ(second.size(), 10u);
        STEP_UNTIL(run, back.Waiting() == 2);

        back.Release(1);
        STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().size() == 5);
        back.Release(2);
        STEP_UNTIL(run, ZelkorCloud::Queue()->Pending().empty());
        // A failed send's records went to the spool (the queue's policy) with
        // the send then in flight; the next focus gain brings back only what
        // was not delivered, and the spool empties.
        EXPECT_EQ(run.SpoolFiles().empty(), c.firstStatus == 200 && c.secondStatus == 200);
        back.ReleaseAll();
        run.Away(1);
        STEP_UNTIL(run, back.Delivered().size() == 11u && run.SpoolFiles().empty() &&
                            ZelkorCloud::Queue()->Pending().empty() && ZelkorCloud::LogQueue().empty());
        for (const auto& [uuid, times] : back.Delivered()) EXPECT_EQ(times, 1) << uuid;
        for (const std::string& uuid : second) EXPECT_TRUE(back.Delivered().contains(uuid)) << uuid;
    }
}

TEST(UploadTest, RecordsLoggedOfflineGoOutAtTheNextFocusGainOnceOnline) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.reachability = engine::NetworkReachability::NotReachable; }));
    run.Launch();
    LogEvents(7);  // five to a spool file, three in the queue with the session start
    run.Step(30);
    run.h.engine().NotifyFocus(false);  // the three too
    ASSERT_EQ(run.SpoolFiles().size(), 2u);
    EXPECT_EQ(back.UploadCount(), 0);
    run.SetReachable(true);
    run.h.clock().AdvanceSeconds(120);
    run.h.engine().NotifyFocus(true);  // a new session: two more records
    STEP_UNTIL(run, back.Delivered().size() == 10u && run.SpoolFiles().empty() &&
                        ZelkorCloud::Queue()->Pending().empty() && ZelkorCloud::LogQueue().empty());
    for (const auto& [uuid, times] : back.Delivered()) EXPECT_EQ(times, 1) << uuid;
}

TEST(UploadTest, AFailedPeriodicUploadWaitsForTheNextCycleAndWritesNothing) {
    ZtrBackEnd back;
    back.SetPlan([](int upload) { return ZtrBackEnd::Reply{.status = upload == 0 ? 503 : 200}; });
    ZtrTestbed run(back.Options());
    run.Launch();
    STEP_UNTIL(run, back.UploadCount() == 1 && ZelkorCloud::Queue()->Pending().empty());
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 1u);  // back in the queue
    EXPECT_TRUE(run.SpoolFiles().empty());
    run.h.clock().AdvanceSeconds(10);
    STEP_UNTIL(run, back.Delivered().size() == 1u);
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
    settings->m_OnLogsSent.AddListener([&] {
        ++raised;
        throw std::runtime_error("a listener fails");
    });
    SettleFirstUpload(run, back);
    EXPECT_EQ(raised, 1);
    // The listener's error is reported; the records arrived all the same.
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
    EXPECT_TRUE(run.SpoolFiles().empty());
    EXPECT_EQ(run.Logged(engine::LogType::Exception).size(), 1u);
}

TEST(UploadTest, AfterWarmUpThePoolServesEveryMap) {
    ZtrBackEnd back;
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "1000s"; }));
    run.Launch();
    SettleFirstUpload(run, back);
    ZelkorCloud::Dimensions().Set("skin", std::string("doggy"));
    const auto round = [&] {
        for (int i = 0; i < 5; ++i) {
            RecordMap attributes = InternalPools::GetMap(10);
            for (int a = 0; a < 10; ++a) attributes->Set("attribute_" + std::to_string(a), int64_t{a});
            ZelkorCloud::Advanced::LogEvent("Pooled", std::move(attributes));
        }
        return StepUntil(run.h, [] { return ZelkorCloud::Queue()->Pending().empty(); }, 15.0f);
    };
    for (int warm = 0; warm < 3; ++warm) ASSERT_TRUE(round());
    const InternalPools::Counts before = InternalPools::Counted();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(round());
    const InternalPools::Counts after = InternalPools::Counted();
    EXPECT_EQ(after.made, before.made);
    EXPECT_GE(after.reused - before.reused, 5 * 5 * 4);  // attributes, record, custom, dimensions
    EXPECT_EQ(back.Delivered().size(), 1u + 8 * 5);
}

TEST(UploadTest, TheBirthDateRequestAndItsReplies) {
    struct Case {
        const char* name;
        ZtrBackEnd::Reply reply;
        bool changes;
    };
    const Case cases[] = {
        {"good", {.body = R"({"birth_date":1700000000})"}, true},
        {"no birth_date", {.body = R"({"born":1})"}, false},
        {"not JSON", {.body = "<html>"}, false},
        {"a status error", {.status = 500, .body = R"({"birth_date":1700000000})"}, false},
        {"time-out", {.body = R"({"birth_date":1700000000})", .delay = std::chrono::milliseconds(2500)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtrBackEnd back(1);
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
        const int64_t expected = c.changes ? 1700000000 : 1704067200;
        EXPECT_EQ(Schema::UnixSeconds(ZelkorCloud::SessionMan().BirthDay().Ticks()), expected);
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
