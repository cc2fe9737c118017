// The upload queue offline: what reaches the spool folder and when, what
// comes back from it, a full disk, low memory and spool files that do not
// read. (Sending is tested against the loopback back end: native/.)

#include "framework/ztr/LogQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/json/LeanJson.h"
#include "engine/application/Application.h"
#include "engine/files/FileService.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/framework/ztr/ZtrTestbed.h"
#include "tests/support/FaultyFileCalls.h"

namespace Quellix::ZTR::testing {
namespace {

using engine::testing::FaultyFileCalls;
using engine::testing::FileCall;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The uuids in a spool file, in its order.
std::vector<std::string> UuidsIn(const std::filesystem::path& path) {
    std::vector<std::string> uuids;
    Ostrel::JsonArrayPtr list;
    if (!ClientJson::TryReadArrayFile(path.string(), list)) return uuids;
    for (const std::any& item : *list) uuids.push_back(Text(*AsRecordMap(item), "uuid"));
    return uuids;
}

std::vector<std::string> UuidsOf(const std::vector<RecordMap>& records) {
    std::vector<std::string> uuids;
    for (const RecordMap& record : records) uuids.push_back(Text(record, "uuid"));
    return uuids;
}

void LogEvents(int count) {
    for (int i = 0; i < count; ++i) ZelkorCloud::Advanced::LogEvent("Tick", RecordMap());
}

TEST(LogQueueTest, OfflineAFullQueueGoesToOneSpoolFileAndComesBackAtTheNextFocusGain) {
    ZtrTestbed run;
    run.Launch();  // the session start is the first record
    LogEvents(3);
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 4u);
    EXPECT_TRUE(run.SpoolFiles().empty());
    const std::vector<std::string> five = [&] {
        auto uuids = UuidsOf(run.Queued());
        LogEvents(1);
        return uuids;
    }();
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
    ASSERT_EQ(run.SpoolFiles().size(), 1u);
    const auto file = std::filesystem::path(run.SpoolFolder()) / run.SpoolFiles()[0];
    EXPECT_EQ(run.SpoolFiles()[0], "1704067200000");  // Unix milliseconds of the write
    EXPECT_EQ(Read(file).substr(0, 5), "\xEF\xBB\xBF[{");
    const auto spooled = UuidsIn(file);
    ASSERT_EQ(spooled.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(spooled.begin(), spooled.begin() + 4), five);

    // On disk only, so the reloader takes them back in (none is "seen"); the
    // queue is full again while offline, so they go to a new file and the
    // old one goes: one copy on disk, none lost.
    run.Away(1);
    run.Step(10);
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
    ASSERT_EQ(run.SpoolFiles().size(), 1u);
    EXPECT_NE(run.SpoolFiles()[0], file.filename().string());
    EXPECT_EQ(UuidsIn(std::filesystem::path(run.SpoolFolder()) / run.SpoolFiles()[0]), spooled);
    EXPECT_TRUE(ZelkorCloud::Queue()->HeldSpoolFiles().empty());
}

TEST(LogQueueTest, AFocusLossCopiesTheQueueAndTheReloadTakesNoRecordTwice) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    LogEvents(2);
    const auto queued = UuidsOf(run.Queued());
    run.h.engine().NotifyFocus(false);
    ASSERT_EQ(run.SpoolFiles().size(), 1u);
    EXPECT_EQ(UuidsIn(std::filesystem::path(run.SpoolFolder()) / run.SpoolFiles()[0]), queued);
    EXPECT_EQ(UuidsOf(run.Queued()), queued);  // still queued
    run.h.clock().AdvanceSeconds(1);
    run.h.engine().NotifyFocus(true);
    run.Step(10);
    EXPECT_EQ(UuidsOf(run.Queued()), queued);  // seen in this run: none taken twice
    EXPECT_EQ(ZelkorCloud::Queue()->LoadRoutineKey(), std::string(LogQueue::KEY_DONE));
    ASSERT_EQ(run.SpoolFiles().size(), 1u);  // they are only in memory: the file stays
    // A second focus loss writes them again, and the older file goes.
    const std::string older = run.SpoolFiles()[0];
    run.h.engine().NotifyFocus(false);
    ASSERT_EQ(run.SpoolFiles().size(), 1u);
    EXPECT_NE(run.SpoolFiles()[0], older);
}

TEST(LogQueueTest, AnEarlierRunsSpoolFilesAreReadAtTheFirstFocusGain) {
    engine::testing::TemporaryFolder folder;
    const auto shared = ZtrTestbed::WithOptions([&](ZtrTestbed::Options& o) {
        o.persistent = folder.path();
        o.settings->capacity = 0;
    });
    std::vector<std::string> earlier;
    {
        ZtrTestbed run(shared);
        run.Launch();
        LogEvents(2);
        earlier = UuidsOf(run.Queued());
    }  // quits: the queue is written
    ZtrTestbed next(shared);
    next.Launch();
    next.Step(10);
    std::set<std::string> now;
    for (const std::string& uuid : UuidsOf(next.Queued())) now.insert(uuid);
    for (const std::string& uuid : earlier) EXPECT_TRUE(now.contains(uuid)) << uuid;
    EXPECT_EQ(now.size(), earlier.size() + 2);  // and this run's close and start records
}

TEST(LogQueueTest, WritesInOneMillisecondGoToFilesOfTheirOwn) {
    ZtrTestbed run;
    run.Launch();
    LogEvents(4);
    LogEvents(5);
    EXPECT_EQ(run.SpoolFiles(), (std::vector<std::string>{"1704067200000", "1704067200001"}));
}

TEST(LogQueueTest, AFullDiskStopsSpoolWritesAndLowMemoryThenLetsRecordsGo) {
    ZtrTestbed run;
    run.Launch();
    FaultyFileCalls faults;
    faults.FailNext(FileCall::Write, ENOSPC, "ztr/logs");
    run.h.engine().files().InterposeCalls(faults);
    LogEvents(4);  // the queue is full: the write finds the disk full
    EXPECT_TRUE(ZelkorCloud::Queue()->HasFullDisk());
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 5u);  // unchanged
    LogEvents(5);
    EXPECT_EQ(ZelkorCloud::LogQueue().size(), 10u);  // kept in memory
    run.h.engine().NotifyFocus(false);
    run.h.engine().files().ResetCalls();
    EXPECT_TRUE(run.SpoolFiles().empty());  // no more spool writes in this run

    *run.usedMiB = 100;  // below the threshold: not low on memory
    run.h.engine().NotifyLowMemory();
    EXPECT_FALSE(ZelkorCloud::Queue()->HasLowMemory());
    *run.usedMiB = 600;
    run.h.engine().NotifyLowMemory();
    EXPECT_TRUE(ZelkorCloud::Queue()->HasLowMemory());
    EXPECT_EQ(InternalPools::Counted().spare, 0);
    ZelkorCloud::Advanced::LogEvent("Tick", RecordMap());  // a full queue, a full disk, low memory: let go
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
}

TEST(LogQueueTest, LowMemoryStopsTheReloaderUntilTheNextFocusLoss) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    LogEvents(1);
    run.h.engine().NotifyFocus(false);
    run.h.engine().NotifyFocus(true);  // the reloader starts
    EXPECT_TRUE(ZelkorCloud::Queue()->IsLoaderRunning());
    *run.usedMiB = 900;
    run.h.engine().NotifyLowMemory();
    EXPECT_FALSE(ZelkorCloud::Queue()->IsLoaderRunning());
    EXPECT_EQ(ZelkorCloud::Queue()->LoadRoutineKey(), std::string(LogQueue::KEY_DONE));
    ZelkorCloud::Queue()->StartLoadingFromDisk();
    EXPECT_FALSE(ZelkorCloud::Queue()->IsLoaderRunning());  // not before a reset
    run.h.engine().NotifyFocus(false);
    EXPECT_FALSE(ZelkorCloud::Queue()->LoadRoutineKey().has_value());
}

TEST(LogQueueTest, OnlyASpoolFileThatReadsAndHoldsNoArrayIsDeleted) {
    struct Case {
        const char* name;
        const char* content;
        bool failRead;  // the read fails with EIO
        bool deleted;
        int records;  // taken into the queue
    };
    const Case cases[] = {
        {"records", R"([{"uuid":"a1","type":"e"},{"uuid":"a2","type":"e"}])", false, false, 2},
        {"not json", "not json at all", false, true, 0},
        {"an object", R"({"uuid":"a1"})", false, true, 0},
        {"empty", "", false, true, 0},
        {"a read error", "[]", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
        const std::filesystem::path folder =
            std::filesystem::path(engine::Application::persistentDataPath()) / "ztr/logs";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "1700000000000", std::ios::binary) << c.content;
        // A writer's file that a kill left behind: never read, never deleted here.
        std::ofstream(folder / "1700000000001.tmp-1-2-3", std::ios::binary) << "[{\"uuid\":\"t\"";
        FaultyFileCalls faults;
        if (c.failRead) faults.FailNext(FileCall::Read, EIO, "1700000000000");
        run.h.engine().files().InterposeCalls(faults);
        run.Launch();
        run.Step(10);
        run.h.engine().files().ResetCalls();
        EXPECT_EQ(std::filesystem::exists(folder / "1700000000000"), !c.deleted);
        EXPECT_TRUE(std::filesystem::exists(folder / "1700000000001.tmp-1-2-3"));
        EXPECT_EQ(run.Queued("e").size(), static_cast<size_t>(c.records));
        const auto warnings = run.Logged(engine::LogType::Warning);
        const bool named = !warnings.empty() && warnings.back().find("1700000000000") != std::string::npos;
        EXPECT_EQ(named, c.deleted || c.failRead);
    }
}

TEST(LogQueueTest, BatchesAreUnpackedAndEachUuidIsTakenOnce) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    LogQueue& queue = *ZelkorCloud::Queue();
    const size_t before = queue.Logs().size();
    const auto parse = [](const char* json) { return *Ostrel::AsJsonObject(Ostrel::LeanJson::Deserialize(json)); };
    queue.Receive(parse(R"({"data":[{"uuid":"b1"},"{\"uuid\":\"b2\"}",{"uuid":"b1"},7,"[1]"]})"));
    queue.Receive(parse(R"({"uuid":"b2"})"));
    queue.Receive(parse(R"({"data":"not a list"})"));
    queue.Receive(nullptr);
    ASSERT_EQ(queue.Logs().size(), before + 2);
    EXPECT_EQ(Text(queue.Logs()[before], "uuid"), "b1");
    EXPECT_EQ(Text(queue.Logs()[before + 1], "uuid"), "b2");
    const auto reports = run.Logged(engine::LogType::Exception);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("ZelkorCloud (package) client errored: \"LogQueue.ReceiveBatch\""), std::string::npos)
        << reports[0];
    EXPECT_NE(reports[1].find("ZelkorCloud (package) client errored: \"LogQueue.Receive\""), std::string::npos)
        << reports[1];

    // Two uuids whose hash codes cut to 32 bits are the same (libstdc++'s
    // std::hash): a set of such codes would drop the second record.
    const std::string first = "2554b7a3ff0bfb122f1c227621beab82";
    const std::string second = "06f1e01f9fd7c0c5cc006638af1fb78e";
#if defined(__GLIBCXX__)
    ASSERT_EQ(static_cast<uint32_t>(std::hash<std::string>{}(first)),
              static_cast<uint32_t>(std::hash<std::string>{}(second)));
#endif
    queue.Receive(parse(("{\"uuid\":\"" + first + "\"}").c_str()));
    queue.Receive(parse(("{\"uuid\":\"" + second + "\"}").c_str()));
    ASSERT_EQ(queue.Logs().size(), before + 4);
    EXPECT_EQ(Text(queue.Logs()[before + 3], "uuid"), second);
}

}  // namespace
}  // namespace Quellix::ZTR::testing
