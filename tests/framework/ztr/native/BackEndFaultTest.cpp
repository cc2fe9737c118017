// Faults of the back end and the network: status errors, time-outs,
// connections dropped before the reply or in its body, refused
// connections. Mixed with capacity sends, the periodic uploader and focus
// changes, every record reaches the back end exactly once, counting only
// the uploads answered 2xx in time.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/ztr/LogQueue.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/framework/ztr/ZtrTestbed.h"
#include "tests/framework/ztr/native/ZtrBackEnd.h"

namespace Quellix::ZTR::testing {
namespace {

using engine::testing::LoopbackHttpServer;

// name → times delivered, for the events among the delivered uploads; every
// delivered uuid once.
std::map<std::string, int> DeliveredEvents(const ZtrBackEnd& back) {
    std::map<std::string, int> names;
    std::map<std::string, int> uuids;
    for (const RecordMap& record : back.DeliveredRecords()) {
        ++uuids[Text(record, "uuid")];
        if (Text(record, "type") == "e") ++names[Text(record, "name")];
    }
    for (const auto& [uuid, times] : uuids) EXPECT_EQ(times, 1) << "delivered twice: " << uuid;
    return names;
}

void ExpectEachOnce(const std::map<std::string, int>& delivered, int events) {
    EXPECT_EQ(delivered.size(), static_cast<size_t>(events));
    for (int k = 1; k <= events; ++k) {
        const auto found = delivered.find("Fault_" + std::to_string(k));
        EXPECT_TRUE(found != delivered.end() && found->second == 1) << "Fault_" << k;
    }
}

// Focus gains (which reload the spool) and upload cycles until nothing is
// left in memory or on disk.
bool Drain(ZtrTestbed& run) {
    const auto empty = [&] {
        const auto queue = ZelkorCloud::Queue();
        return queue->Logs().empty() && queue->Pending().empty() && run.SpoolFiles().empty();
    };
    for (int round = 0; round < 20; ++round) {
        run.Away(1);
        if (!StepUntilQuiet(run)) return false;
        if (empty()) return true;
        run.h.clock().AdvanceSeconds(run.Queue()->PostInterval().Seconds());
        if (!StepUntilQuiet(run)) return false;
        if (empty()) return true;
    }
    return false;
}

TEST(BackEndFaultTest, MixedFaultsLoseNoRecordAndDeliverNoneTwice) {
    ZtrBackEnd back(ZtrBackEnd::SHORT_TIME_OUT);
    using Drop = LoopbackHttpServer::Drop;
    // Each upload's reply, by number, for the first twelve; then all is well.
    const std::vector<ZtrBackEnd::Reply> faults = {
        {.status = 500},
        {.body = "{}"},
        {.body = "{}", .drop = Drop::BeforeStatusLine},
        {.status = 503, .body = "busy"},
        {.body = "{}", .delay = ZtrBackEnd::NEVER_IN_TIME},
        {.body = R"({"ok":true})", .drop = Drop::MidBody},
        {.body = "{}"},
        {.status = 404},
        {.body = "{}", .drop = Drop::BeforeStatusLine},
        {.body = "{}"},
        {.status = 500},
        {.body = "{}", .delay = ZtrBackEnd::NEVER_IN_TIME},
    };
    back.SetPlan([&](int upload) {
        return upload < static_cast<int>(faults.size()) ? faults[static_cast<size_t>(upload)]
                                                        : ZtrBackEnd::Reply{.body = "{}"};
    });
    ZtrTestbed run(back.Options([](ZtrTestbed::Options& o) { o.settings->interval = "2s"; }));
    run.Launch();
    int logged = 0;
    // Bursts until every planned fault has answered an upload; the bound only stops a client that stalls.
    for (int burst = 0; back.UploadCount() < static_cast<int>(faults.size()); ++burst) {
        ASSERT_LT(burst, 100) << "the plan was not used up: " << back.UploadCount() << " uploads";
        // Bursts of 1 to 7: some wait for the uploader, some fill the queue at once.
        for (int i = 0; i < 1 + burst % 7; ++i) {
            ZelkorCloud::Advanced::LogEvent("Fault_" + std::to_string(++logged), RecordMap());
        }
        ASSERT_TRUE(StepUntilQuiet(run));
        run.h.clock().AdvanceSeconds(1);
        if (burst % 4 == 3) run.Away(burst % 8 == 3 ? 1 : 90);  // resumed, or a new session
    }
    ASSERT_TRUE(Drain(run));
    run.Step(5);
    ExpectEachOnce(DeliveredEvents(back), logged);
}

TEST(BackEndFaultTest, RefusedConnectionsKeepEveryRecordForALaterRun) {
    engine::testing::TemporaryFolder folder;
    int refusedPort = 0;
    {
        LoopbackHttpServer closed;
        refusedPort = closed.port();
    }  // nothing listens there now
    int logged = 0;
    {
        // It answers the country lookup, without which the uploader would not send at all.
        ZtrBackEnd lookup;
        ZtrTestbed run(lookup.Options([&](ZtrTestbed::Options& o) {
            const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort);
            o.settings->postLog = refused + std::string(ZtrBackEnd::LOG_PATH);
            o.settings->postLogBatch = refused + std::string(ZtrBackEnd::BATCH_PATH);
            o.settings->userDatabase = refused + std::string(ZtrBackEnd::BIRTH_PATH);
            o.settings->interval = "1s";
            o.persistent = folder.path();
        }));
        run.Launch();
        for (int burst = 0; burst < 4; ++burst) {
            for (int i = 0; i < 3; ++i)
                ZelkorCloud::Advanced::LogEvent("Fault_" + std::to_string(++logged), RecordMap());
            ASSERT_TRUE(StepUntilQuiet(run));
            run.h.clock().AdvanceSeconds(1);
        }
        // Every send was refused and put its records back, the session start's too.
        EXPECT_EQ(ZelkorCloud::LogQueue().size(), static_cast<size_t>(logged) + 1);
    }  // quits: what is still queued is written
    EXPECT_FALSE(std::filesystem::is_empty(folder.path() / "ztr/logs"));
    ZtrBackEnd back;
    ZtrTestbed next(back.Options([&](ZtrTestbed::Options& o) { o.persistent = folder.path(); }));
    next.Launch();
    ASSERT_TRUE(Drain(next));
    next.Step(5);
    ExpectEachOnce(DeliveredEvents(back), logged);
}

}  // namespace
}  // namespace Quellix::ZTR::testing
