// The save file against real kills: a writer process (save_file_writer)
// changes fuds and skins and reports each completed save; it is killed with
// SIGKILL at every file call of one save in turn, and at random moments.
// After each kill the next writer's start (a fresh engine on the folder)
// must load the last reported record or the one after it, never a new one.

#include "tests/support/SourceTree.h"
#include "tests/support/native/ChildProcess.h"

#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Vornak::testing {
namespace {

using engine::testing::ChildProcess;
using namespace std::chrono_literals;

// The equipped skin of a record of f fuds, as the writer sets it (GameServices::kSkins).
int SkinOf(int fuds) {
    constexpr int kSkins[] = {5, 1, 2, 3, 4};
    return kSkins[fuds % 5];
}

struct Loaded {
    int fuds = -1;
    int skin = -1;
};

class Writer {
public:
    explicit Writer(const std::filesystem::path& folder, std::vector<std::string> mode) {
        std::vector<std::string> arguments = {(engine::testing::BinaryDir() / "tests" / "save_file_writer").string(),
                                              folder.string()};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        process_ = std::make_unique<ChildProcess>(std::move(arguments));
    }

    // The record the writer's start loaded.
    Loaded ReadLoaded() {
        Loaded loaded;
        const std::optional<std::string> line = process_->ReadLine(60s);
        std::istringstream in(line.value_or(""));
        std::string word;
        in >> word >> loaded.fuds >> loaded.skin;
        EXPECT_EQ(word, "loaded") << "the writer did not start";
        return loaded;
    }
    // The next "saved" line's fuds, or none at the end of its output.
    std::optional<int> ReadSaved(std::chrono::milliseconds limit = 60s) {
        const std::optional<std::string> line = process_->ReadLine(limit);
        if (!line || line->rfind("saved ", 0) != 0) {
            last_ = line;
            return std::nullopt;
        }
        return std::stoi(line->substr(6));
    }
    const std::optional<std::string>& lastOtherLine() const { return last_; }
    void Kill() { process_->Signal(SIGKILL); }
    int Wait() { return process_->Wait(); }
    ChildProcess& process() { return *process_; }

private:
    std::unique_ptr<ChildProcess> process_;
    std::optional<std::string> last_;
};

// Every completed save the writer reported before its end, in order.
int DrainSaves(Writer& writer, int last) {
    while (const std::optional<int> saved = writer.ReadSaved(10s)) last = *saved;
    return last;
}

void ExpectLastOrNext(const Loaded& loaded, int lastSaved, int& sawNext) {
    EXPECT_GE(loaded.fuds, lastSaved) << "a completed save was lost";
    EXPECT_LE(loaded.fuds, lastSaved + 1);
    EXPECT_GT(loaded.fuds, 0) << "the record was reset";
    EXPECT_EQ(loaded.skin, SkinOf(loaded.fuds)) << "the record is not whole";
    if (loaded.fuds == lastSaved + 1) ++sawNext;
}

TEST(SaveFileKillTest, AKillAtEachFileCallOfASaveLeavesTheLastRecordOrTheNext) {
    engine::testing::TemporaryFolder folder;
    int lastSaved = 0;
    {
        Writer first(folder.path(), {"call", "1000000"});
        EXPECT_EQ(first.ReadLoaded().fuds, 0);
        lastSaved = DrainSaves(first, lastSaved);
        ASSERT_EQ(first.Wait(), 0);
        ASSERT_EQ(lastSaved, 1);
    }
    int kills = 0;
    int sawNext = 0;
    int callsOfASave = -1;
    for (int k = 1; k < 1000 && callsOfASave < 0 && !::testing::Test::HasFailure(); ++k) {
        Writer writer(folder.path(), {"call", std::to_string(k)});
        ExpectLastOrNext(writer.ReadLoaded(), lastSaved, sawNext);
        // The writer's start saved what it loaded: that is the record now.
        lastSaved = DrainSaves(writer, lastSaved);
        const int status = writer.Wait();
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++kills;
            Writer check(folder.path(), {"call", "1000000"});
            const Loaded loaded = check.ReadLoaded();
            ExpectLastOrNext(loaded, lastSaved, sawNext);
            lastSaved = DrainSaves(check, loaded.fuds);
            ASSERT_EQ(check.Wait(), 0);
        } else {
            ASSERT_EQ(status, 0);
            const std::optional<std::string>& calls = writer.lastOtherLine();
            ASSERT_TRUE(calls && calls->rfind("calls ", 0) == 0);
            callsOfASave = std::stoi(calls->substr(6));
        }
    }
    EXPECT_EQ(kills, callsOfASave);
    EXPECT_GT(callsOfASave, 10);
    std::cout << "kills at each file call of one save: " << kills << " (calls " << callsOfASave
              << "); the next record loaded after " << sawNext << " of them\n";
}

// Four data folders, each with its writer, taken in turn, so that one
// writer starts while another runs to its kill.
TEST(SaveFileKillTest, KillsAtRandomMomentsNeverLoseOrResetTheRecord) {
    constexpr int kKills = 500;
    constexpr int kFolders = 4;
    struct Slot {
        engine::testing::TemporaryFolder folder;
        std::unique_ptr<Writer> writer;
        int lastSaved = 0;
        bool first = true;
    };
    std::vector<Slot> slots(kFolders);
    // A writer boots and loads at once, and saves only once its folder's "go" file exists.
    const auto start = [](Slot& slot) {
        slot.writer = std::make_unique<Writer>(slot.folder.path() / "data",
                                               std::vector<std::string>{"loop", (slot.folder.path() / "go").string()});
    };
    for (Slot& slot : slots) start(slot);
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds after a save was reported
    int sawNext = 0;
    int loadedLast = 0;
    for (int kill = 0; kill < kKills && !::testing::Test::HasFailure(); ++kill) {
        Slot& slot = slots[static_cast<std::size_t>(kill % kFolders)];
        Writer& writer = *slot.writer;
        const Loaded loaded = writer.ReadLoaded();
        if (slot.first) {
            EXPECT_EQ(loaded.fuds, 0);
            slot.first = false;
        } else {
            ExpectLastOrNext(loaded, slot.lastSaved, sawNext);
            if (loaded.fuds == slot.lastSaved) ++loadedLast;
        }
        std::ofstream(slot.folder.path() / "go").put('1');
        const std::optional<int> saved = writer.ReadSaved();
        ASSERT_TRUE(saved.has_value()) << "the writer saved nothing";
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        writer.Kill();
        slot.lastSaved = DrainSaves(writer, *saved);
        writer.Wait();
        std::filesystem::remove(slot.folder.path() / "go");
        // The next start of this folder boots while the other folders' writers run.
        start(slot);
    }
    // The starts after the last kills load too.
    for (Slot& slot : slots) {
        const Loaded loaded = slot.writer->ReadLoaded();
        ExpectLastOrNext(loaded, slot.lastSaved, sawNext);
        if (loaded.fuds == slot.lastSaved) ++loadedLast;
    }
    std::cout << "random kills: " << kKills << "; the start after each loaded the last reported record " << loadedLast
              << " times, the one after it " << sawNext << " times\n";
}

}  // namespace
}  // namespace Vornak::testing
