/*
 * Checks how engine log entries become text in log.txt in the persistent data folder, and how
 * errors bring up the _LogReader scene. The fixture launches a headless engine and sets its clock,
 * so whole lines can be compared with their timestamps. Entries go in through the engine's log
 * service and reach the handler, which must be initialised first; the tests then read the file
 * directly or through ReadLog. A viewer request shows up in a counter after the engine steps, and
 * from a worker thread it needs a level's dispatch gate. The last test splits lines into blocks
 * without an engine.
 */
#include "game/frame/logging/MobileLogHandler.h"

#include "base/DateTime.h"
#include "engine/application/ApplicationState.h"
#include "engine/files/FileService.h"
#include "engine/log/LogService.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/threads/ThreadGroup.h"
#include "game/frame/logging/MobileLogLoader.h"
#include "game/frame/threading/DispatchGate.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace DravEngine::Helpers::testing {
namespace {

using engine::LogType;

const std::string kMarker = std::string(MobileLogHandler::kSessionMarker);

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as they are on disk, since the tests compare exact text and
    // sizes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty or missing file inserts no characters, so the result is an empty string in both
    // cases.
    text << in.rdbuf();
    return text.str();
}

class MobileLogHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddScene("Start");
        // The callback counts loads of the viewer scene, which is how the tests see that an error
        // opened it.
        h.AddScene("_LogReader", [this](engine::Scene) { ++viewerLoads; });
        h.Launch();
        // 12/20/2026 13:52:36 UTC
        h.clock().SetUtcTicks(base::DateTime(2026, 12, 20, 13, 52, 36, base::DateTimeKind::Utc).Ticks());
        std::filesystem::create_directories(Folder());
    }
    std::filesystem::path Folder() { return h.engine().application().persistentDataPath(); }
    std::filesystem::path LogFile() { return Folder() / "log.txt"; }
    // The default queue is an empty function, meaning that no level can take work from other
    // threads.
    std::unique_ptr<MobileLogHandler> Start(MobileLogHandler::LevelQueue queue = {}) {
        auto handler = std::make_unique<MobileLogHandler>(h.engine(), std::move(queue));
        handler->Initialize();
        return handler;
    }

    // The handlers are locals of the tests, so they are destroyed before the engine they were
    // built on.
    engine::testing::HeadlessEngine h;
    int viewerLoads = 0;
};

TEST_F(MobileLogHandlerTest, EachStartAppendsTheMarkerAndEntriesBecomeLines) {
    auto handler = Start();
    EXPECT_EQ(FileText(LogFile()), kMarker + "\n\n\n");
    h.engine().log().WriteWithStackTrace(LogType::Log, "a\nb", "");
    // A stack trace of nothing but white space is treated like an empty one: no trace line follows
    // the message.
    h.engine().log().WriteWithStackTrace(LogType::Warning, "w", "  \n");
    // The trace already ends in a line break, and the entry still closes with a single blank line,
    // as entries without a trace do.
    h.engine().log().WriteWithStackTrace(LogType::Exception, "boom", "at f()\nat g()\n");
    EXPECT_EQ(FileText(LogFile()), kMarker + "\n\n\n" +
                                       "LOG | 12/20/2026 13:52:36 | a\nb\n\n"
                                       "WARNING | 12/20/2026 13:52:36 | w\n\n"
                                       "EXCEPTION | 12/20/2026 13:52:36 | boom\nat f()\nat g()\n\n");
    // The first handler goes before the second starts, so that one handler at a time works on the
    // file.
    handler.reset();
    auto second = Start();
    EXPECT_EQ(second->ReadLog().back(), "");
    // The marker and its three line breaks read as the marker and two empty lines, which puts it
    // third from the end; the final break adds no further line.
    EXPECT_EQ(second->ReadLog()[second->ReadLog().size() - 3], kMarker);
}

TEST_F(MobileLogHandlerTest, AFileAboveTheLimitIsDeletedAtStart) {
    struct Case {
        std::uintmax_t size;
        bool kept;
    };
    // The limit is 25 × 1024 × 1024 = 26214400 bytes: a file of exactly that size is kept and one
    // byte more deletes it.
    for (const Case c : {Case{26'214'400, true}, Case{26'214'401, false}}) {
        std::ofstream(LogFile(), std::ios::binary | std::ios::trunc).close();
        // Resizing the emptied file gives it the wanted length without writing the content out.
        std::filesystem::resize_file(LogFile(), c.size);
        auto handler = Start();
        // The start adds the marker and three line breaks, to the old size if the file was kept
        // and to zero if it was deleted.
        EXPECT_EQ(std::filesystem::file_size(LogFile()), (c.kept ? c.size : 0) + kMarker.size() + 3) << c.size;
    }
}

TEST_F(MobileLogHandlerTest, AMissingFileReadsAsOneLineAndAnEmptyOneAsNone) {
    MobileLogHandler handler(h.engine(), {});
    handler.Initialize();
    // Initialising creates the file, so it has to be removed afterwards to test a missing one.
    std::filesystem::remove(LogFile());
    EXPECT_EQ(handler.ReadLog(), std::vector<std::string>{"Log file is empty"});
    std::ofstream(LogFile()).close();
    EXPECT_TRUE(handler.ReadLog().empty());
}

TEST_F(MobileLogHandlerTest, EntriesFromFourThreadsNeverInterleave) {
    auto handler = Start();
    engine::ThreadGroup threads;
    for (int t = 0; t < 4; ++t) {
        threads.Start([this, t] {
            for (int i = 0; i < 50; ++i) {
                h.engine().log().WriteWithStackTrace(LogType::Log,
                                                     "thread " + std::to_string(t) + " entry " + std::to_string(i), "");
            }
        });
    }
    threads.Join();
    std::set<std::string> seen;
    for (const std::string& line : handler->ReadLog()) {
        // Finding the prefix at position 0 selects lines that start an entry. The message follows
        // the last separator, and the 3 skips the separator itself.
        if (line.rfind("LOG | ", 0) == 0) seen.insert(line.substr(line.rfind(" | ") + 3));
    }
    // Four threads with 50 entries each give 200 different messages. A set is used, so a lost or
    // garbled entry cannot be made up for by a repeated one.
    EXPECT_EQ(seen.size(), 200u);
}

TEST_F(MobileLogHandlerTest, AFailingWriteIsThrownOutOfTheReceiverOnce) {
    auto handler = Start();
    engine::testing::FaultyFileCalls faults;
    h.engine().files().InterposeCalls(faults);
    // The next write to log.txt fails as if the disk were full; the one after it goes through
    // again.
    faults.FailNext(engine::testing::FileCall::Write, ENOSPC, "log.txt");
    // Clearing here makes the count at the end cover just the two entries below.
    h.ClearLog();
    // The receiver throws the failure out (the engine prints it on the console): it never comes back as an entry.
    h.engine().log().WriteWithStackTrace(LogType::Log, "lost", "");
    h.engine().log().WriteWithStackTrace(LogType::Log, "kept", "");
    // The ordinary file calls are restored while faults still exists, since it is a local the file
    // service would otherwise go on pointing to.
    h.engine().files().ResetCalls();
    const std::string text = FileText(LogFile());
    EXPECT_EQ(text.find("lost"), std::string::npos);
    EXPECT_NE(text.find("kept"), std::string::npos);
    // Two entries, lost and kept. A failure logged as an entry of its own would make three.
    EXPECT_EQ(h.logged().size(), 2u);
}

TEST_F(MobileLogHandlerTest, ErrorsOpenTheViewerOnTheMainThreadOrThroughTheLevelsQueue) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the page has no worker threads: the worker's entry is written on the main thread");
    engine::GameObject& level = engine::GameObject::Create("level");
    auto& dispatcher = level.AddComponent<Threading::AmbitThreadDispatcher>();
    std::shared_ptr<Threading::DispatchGate> bound;
    // The queue captures bound by reference, so assigning a gate later in the test changes what
    // this running handler finds.
    auto handler = Start([&bound] { return bound; });

    handler->SetUseInternalLogReader(false);
    h.engine().log().WriteWithStackTrace(LogType::Error, "written only", "");
    h.Step(2);
    EXPECT_EQ(viewerLoads, 0);

    handler->SetUseInternalLogReader(true);
    // The warning comes before the error and both share one step, so a count of 1 shows that the
    // warning asked for no viewer.
    h.engine().log().WriteWithStackTrace(LogType::Warning, "no viewer for warnings", "");
    h.engine().log().WriteWithStackTrace(LogType::Error, "main thread", "");
    h.Step();
    EXPECT_EQ(viewerLoads, 1);

    // From a worker: nothing without a bound level, the level's queue with one.
    engine::ThreadGroup worker;
    worker.Start([this] { h.engine().log().WriteWithStackTrace(LogType::Exception, "worker, unbound", ""); });
    worker.Join();
    // Two steps give a wrongly queued request time to load the scene before the count is checked.
    h.Step(2);
    EXPECT_EQ(viewerLoads, 1);
    engine::GameObject& again = engine::GameObject::Create("level");
    // From here on the handler's queue returns this level's gate, so the next worker entry has a
    // way to the main thread.
    bound = again.AddComponent<Threading::AmbitThreadDispatcher>().Gate();
    worker.Start([this] { h.engine().log().WriteWithStackTrace(LogType::Exception, "worker, bound", ""); });
    worker.Join();
    h.Step(2);
    EXPECT_EQ(viewerLoads, 2);
    static_cast<void>(dispatcher);
}

TEST_F(MobileLogHandlerTest, AGateRefusesWorkOnceItsQueueIsGone) {
    engine::GameObject& level = engine::GameObject::Create("level");
    const std::shared_ptr<Threading::DispatchGate> gate = level.AddComponent<Threading::AmbitThreadDispatcher>().Gate();
    EXPECT_TRUE(gate->Dispatch([] {}));
    // The destruction is complete after the step below. The test's shared pointer keeps the gate
    // itself alive beyond its dispatcher, so it can still be asked and refuses with false.
    engine::Object::Destroy(&level);
    h.Step();
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_FALSE(gate->Dispatch([] {}));
}

TEST(MobileLogLoaderTest, BlocksHoldTheConfiguredNumberOfLines) {
    struct Case {
        int lines;
        int perBlock;
        std::vector<std::size_t> blockLines;
    };
    // 120 lines in blocks of 50 leave a last block of 20. Exactly 50 lines give one block with no
    // empty one after it, and no lines give no block.
    for (const Case& c : {Case{120, 50, {50, 50, 20}}, Case{50, 50, {50}}, Case{0, 50, {}}, Case{3, 1, {1, 1, 1}}}) {
        std::vector<std::string> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back("line " + std::to_string(i));
        std::vector<std::size_t> counts;
        std::string joined;
        std::string expected;
        for (const std::string& block : MobileLogLoader::Blocks(lines, c.perBlock)) {
            // Each line ends in one line break, so counting the breaks counts the lines of the
            // block.
            counts.push_back(static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n')));
            joined += block;
        }
        for (const std::string& line : lines) expected += line + "\n";
        EXPECT_EQ(counts, c.blockLines) << c.lines;
        // Joined again, the blocks must give back every line once and in order, which the counts
        // alone would not show.
        EXPECT_EQ(joined, expected);
    }
}

}  // namespace
}  // namespace DravEngine::Helpers::testing
