// Atomic replacement: interrupted at every step it leaves the old or the new
// file, and writers in several threads or processes never collide.

#include "engine/files/AtomicFile.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using testing::FaultyFileCalls;
using testing::FileCall;
using testing::SimulatedCrash;
using testing::TemporaryFolder;

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks in the target's own folder, since a rename is atomic only within one file system and the
// temporary file therefore has to be made beside the target.
int TemporaryFiles(const std::filesystem::path& target) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
        count += entry.path().filename().string().starts_with(AtomicFile::TemporaryPrefix(target));
    }
    return count;
}

// For the saves where only success matters; the reason for a failure is dropped.
bool Replace(FileCalls& calls, const std::filesystem::path& path, std::string_view content) {
    FileFailure failure;
    return AtomicFile::Replace(calls, path, content, failure);
}

TEST(AtomicFileTest, InterruptedAtEveryStepLeavesTheOldOrTheNewFile) {
    VORNAK_SKIP_IN_BROWSER_BUILD("its C library's error texts are musl's");
    struct Step {
        const char* name;
        FileCall call;
        int skip;     // the folder is the second file opened and flushed
        bool landed;  // the new content is in place once this step is reached
    };
    // In the order in which Replace makes the calls. The rename is the dividing line: a fault up
    // to and including it leaves the old content. The folder is flushed afterwards to make the
    // rename itself durable, so a fault there still reports failure although the new content is
    // already in place.
    const Step steps[] = {
        {"create", FileCall::Open, 0, false},      {"write", FileCall::Write, 0, false},
        {"flush", FileCall::Sync, 0, false},       {"close", FileCall::Close, 0, false},
        {"rename", FileCall::Rename, 0, false},    {"open folder", FileCall::Open, 1, true},
        {"flush folder", FileCall::Sync, 1, true},
    };
    for (const Step& step : steps) {
        for (const bool crash : {false, true}) {
            SCOPED_TRACE(std::string(step.name) + (crash ? " (crash)" : " (error)"));
            TemporaryFolder folder;
            const std::filesystem::path file = folder.path() / "target";
            ASSERT_TRUE(Replace(SystemFileCalls::Instance(), file, "old"));

            FaultyFileCalls faults;
            // An error of 0 plans a crash, which is thrown as SimulatedCrash; EIO makes the call
            // fail in the ordinary way. A skip of 1 lets the call on the file pass and hits the
            // one on the folder.
            faults.Plan({step.call, crash ? 0 : EIO, {}, step.skip});
            FileFailure failure;
            if (crash) {
                EXPECT_THROW(AtomicFile::Replace(faults, file, "new", failure), SimulatedCrash);
            } else {
                EXPECT_FALSE(AtomicFile::Replace(faults, file, "new", failure));
                EXPECT_EQ(failure.code, EIO);
                // This wording comes from the C library, which is why the test is skipped where
                // that library is musl.
                EXPECT_NE(failure.Text().find("Input/output error"), std::string::npos) << failure.Text();
                // A failed write cleans up after itself; only a crash leaves a temporary file.
                EXPECT_EQ(TemporaryFiles(file), 0);
            }
            EXPECT_EQ(ReadFile(file), step.landed ? "new" : "old");

            // The next replacement works whatever was left behind.
            EXPECT_TRUE(Replace(SystemFileCalls::Instance(), file, "again"));
            EXPECT_EQ(ReadFile(file), "again");
        }
    }
}

TEST(AtomicFileTest, TheFileIsPrivateToItsUser) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "secret";
    ASSERT_TRUE(Replace(SystemFileCalls::Instance(), file, "x"));
    const auto permissions = std::filesystem::status(file).permissions();
    // Compared for equality, so a single extra bit for the group, for others or for execution
    // fails the test.
    EXPECT_EQ(permissions, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The contents the writers save: every one whole and recognisable, long
// enough that a torn or mixed file would show.
std::string Content(int writer, int round) {
    // Writer 1 in round 7 saves 4096 times "b" and then "7". The letter shows a mix of writers,
    // and the number at the end goes missing if the file is cut short.
    return std::string(4096, static_cast<char>('a' + writer)) + std::to_string(round);
}

// Nobody can tell which save lands last, so each content ever written is accepted: 4 writers of 40
// rounds make 160. A torn or mixed file equals none of them.
void ExpectOneWholeContent(const std::filesystem::path& file, int writers, int rounds) {
    std::set<std::string> possible;
    for (int writer = 0; writer < writers; ++writer) {
        for (int round = 0; round < rounds; ++round) possible.insert(Content(writer, round));
    }
    EXPECT_TRUE(possible.contains(ReadFile(file)));
    EXPECT_EQ(TemporaryFiles(file), 0);
}

TEST(AtomicFileTest, ConcurrentWritersInThreadsNeverFail) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    constexpr int kWriters = 4;
    constexpr int kRounds = 40;
    TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "shared";
    // Added to by all the threads at once, hence atomic. Each failed save adds 1.
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        // The writer's number is captured by value because the loop changes it while threads are
        // starting. The references stay valid, as the threads are joined before the locals go.
        writers.emplace_back([&, writer] {
            for (int round = 0; round < kRounds; ++round) {
                failures += !Replace(SystemFileCalls::Instance(), file, Content(writer, round));
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures.load(), 0);
    ExpectOneWholeContent(file, kWriters, kRounds);
}

TEST(AtomicFileTest, ConcurrentWritersInProcessesNeverFail) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts child processes");
    constexpr int kWriters = 2;
    constexpr int kRounds = 40;
    TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "shared";
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child can report only through its exit status, since a test failure recorded in
            // its copy of the memory would never reach the parent. It leaves with _exit so that it
            // neither goes on into the parent's part of the test nor runs the exit handlers it
            // inherited.
            int failed = 0;
            for (int round = 0; round < kRounds; ++round) {
                failed += !Replace(SystemFileCalls::Instance(), file, Content(writer, round));
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        // Every child has to be finished before the file is checked, or a temporary file still in
        // use would count as left behind.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended normally, so that is tested
        // first; a child killed by a signal fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
    }
    ExpectOneWholeContent(file, kWriters, kRounds);
}

}  // namespace
}  // namespace engine
