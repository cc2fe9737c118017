/*
 * Exercises the framework's file and preference helpers on a headless engine: the XOR text
 * scrambler, plain and atomic text writes, JSON objects, path helpers and boolean preferences.
 * Paths come from InRoot; writes go through ObjectSerializer and are read back either through
 * ObjectDeserializer or raw through Slurp. The interruption test swaps the engine's file calls for
 * faulty ones and puts the real ones back before it looks at the result. The asynchronous test
 * needs GlobalDispatcher initialised before the write and its queue run on the test's thread until
 * the future completes.
 */
#include "engine/application/Application.h"
#include "engine/files/FileService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/files/FileUtils.h"
#include "framework/files/ObjectSerializer.h"
#include "framework/files/Paths.h"
#include "framework/files/UserDefaults.h"
#include "framework/security/XorEncryption.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Quellix::testing {
namespace {

using engine::testing::FaultyFileCalls;
using engine::testing::FileCall;
using Security::XorEncryption;

// Reads the raw bytes with a standard stream, so a check sees what is on disk without going
// through the serializer under test. A file that cannot be opened gives an empty string, which
// never equals the expected contents.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, so each starts with its own engine. The tests
// that read the log launch it themselves.
class FilesTest : public ::testing::Test {
protected:
    std::string InRoot(const std::string& name) const { return Paths::Combine(Paths::RootDirectory(), name); }

    engine::testing::HeadlessEngine h;
};

TEST_F(FilesTest, TheScramblerRoundTripsAnyText) {
    const XorEncryption& scrambler = XorEncryption::Default();
    const std::string texts[] = {"", "a", "{\"fuds\":120,\"skins\":[1,2]}", "Grüße, 世界 🦖",
                                 std::string("nul\0byte", 8)};
    for (const std::string& text : texts) {
        const std::string encoded = scrambler.Encode(text);
        // An empty needle is found at position 0 of any string, so the empty text searches for a
        // byte that Base64 never contains.
        EXPECT_EQ(encoded.find(text.empty() ? "\x01" : text), std::string::npos) << "not readable as plain text";
        EXPECT_EQ(scrambler.Decode(encoded), text);
        // Another constant must not decode to the same text. The empty text has no bytes to differ
        // in and decodes to empty under any constant, so it is compared with "x" instead.
        EXPECT_NE(XorEncryption(0x11).Decode(encoded), text.empty() ? std::optional<std::string>("x") : text);
    }
    EXPECT_EQ(scrambler.Decode(""), std::string());
    // Same constant, same bytes: "A" (0x41) XOR 0x01 = "@" (0x40), Base64 "QA==".
    EXPECT_EQ(XorEncryption(0x01).Encode("A"), "QA==");
}

TEST_F(FilesTest, DecodingTextThatIsNotBase64GivesNoneAndALogLine) {
    h.Launch();
    // Three kinds of damage: characters outside the alphabet, a length of 3 that is no multiple of
    // four, and a well-sized group made wholly of foreign characters.
    for (const char* damaged : {"not base64!", "QQ=", "@@@@"}) {
        // Cleared on each pass, so the count of one below belongs to this decode alone.
        h.ClearLog();
        EXPECT_EQ(XorEncryption::Default().Decode(damaged), std::nullopt) << damaged;
        const auto logged = h.LoggedMessages(engine::LogType::Log);
        ASSERT_EQ(logged.size(), 1u) << damaged;
        // Searching backwards from position 0 can match only there, which makes this a starts-with
        // test.
        EXPECT_EQ(logged[0].rfind("ERROR!: ", 0), 0u) << logged[0];
    }
}

TEST_F(FilesTest, WritesCreateTheFolderAndReadBack) {
    for (const bool atomic : {false, true}) {
        // The two modes use separate folders, neither made beforehand, so the count of one file
        // below is not disturbed by the other pass. The atomic path also needs two levels created.
        const std::string path = InRoot(atomic ? "a/deep/atomic.json" : "b/plain.json");
        EXPECT_TRUE(ObjectSerializer::WriteText(path, "{\"v\":1}", atomic));
        // The second write shows that an existing file is replaced, not appended to or refused.
        EXPECT_TRUE(ObjectSerializer::WriteText(path, "{\"v\":2}", atomic));
        EXPECT_EQ(ObjectDeserializer::ReadFile(path), "{\"v\":2}");
        EXPECT_EQ(FileUtils::GetFiles(FileUtils::GetDirectoryName(path)).size(), 1u) << "no temporary file left";
    }
    EXPECT_THROW(ObjectDeserializer::ReadFile(InRoot("missing")), std::exception);
}

TEST_F(FilesTest, AnAtomicWriteInterruptedAtAnyStepKeepsTheOldContent) {
    h.Launch();
    const std::string path = InRoot("cache/baboy");
    ASSERT_TRUE(ObjectSerializer::WriteText(path, "old", true));
    // Each step of the atomic write fails once with an I/O error. The write must return false, log
    // one exception and leave the target as it was.
    for (const FileCall step : {FileCall::Open, FileCall::Write, FileCall::Sync, FileCall::Close, FileCall::Rename}) {
        FaultyFileCalls faults;
        faults.FailNext(step, EIO);
        h.engine().files().InterposeCalls(faults);
        h.ClearLog();
        EXPECT_FALSE(ObjectSerializer::WriteText(path, "new", true)) << static_cast<int>(step);
        // The real calls return before the result is read and before this pass's faults object
        // goes out of scope.
        h.engine().files().ResetCalls();
        EXPECT_EQ(Slurp(path), "old") << static_cast<int>(step);
        EXPECT_EQ(h.LoggedMessages(engine::LogType::Exception).size(), 1u) << "the failure is logged";
    }
    // A kill part-way: whatever the writer left on disk, the target is whole.
    for (const FileCall step : {FileCall::Write, FileCall::Sync, FileCall::Close, FileCall::Rename}) {
        // Here the writer stops dead at the step instead of receiving an error, so it gets no
        // chance to tidy up; the old text must still be whole.
        FaultyFileCalls faults;
        faults.CrashAt(step);
        h.engine().files().InterposeCalls(faults);
        EXPECT_FALSE(ObjectSerializer::WriteText(path, "new", true));
        h.engine().files().ResetCalls();
        EXPECT_EQ(Slurp(path), "old") << "crash at " << static_cast<int>(step);
    }
    // Leftovers of the simulated crashes must not block a later write to the same path.
    EXPECT_TRUE(ObjectSerializer::WriteText(path, "new", true)) << "the next write goes through";
    EXPECT_EQ(Slurp(path), "new");
}

TEST_F(FilesTest, ConcurrentWritesOfOnePathAllSucceedAndLeaveOneWholeText) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    const std::string path = InRoot("spool/entry");
    std::vector<std::thread> writers;
    std::atomic<int> succeeded{0};
    for (int w = 0; w < 6; ++w) {
        // The index is captured by value because the loop changes it; the path and the counter are
        // shared by reference and outlive the threads, which are joined below.
        writers.emplace_back([&, w] {
            for (int i = 0; i < 10; ++i)
                if (ObjectSerializer::WriteText(path, std::string(4096, static_cast<char>('a' + w)), true)) ++succeeded;
        });
    }
    for (auto& writer : writers) writer.join();
    // Six writers times ten writes each: none may fail because another is writing the same path.
    EXPECT_EQ(succeeded, 60);
    const std::string text = Slurp(path);
    // Asserted first, since the next line reads text[0]. Each writer repeats one letter, 'a' to
    // 'f', so a second letter anywhere would mean two writes were mixed.
    ASSERT_EQ(text.size(), 4096u);
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos);
}

TEST_F(FilesTest, AnAsyncWriteReportsOnTheMainThread) {
    GlobalDispatcher::Init();
    const auto future = ObjectSerializer::WriteTextAsync(InRoot("async/file"), "text", true);
    bool result = false;
    bool done = false;
    future->OnComplete([&](IFuture<bool>& f) {
        result = f.Value();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The queue is drained on this thread with 1 ms pauses. The ten-second deadline turns a
    // completion that never comes into a failed check on result, which is still false, instead of
    // a hang.
    while (!done && std::chrono::steady_clock::now() < deadline) {
        GlobalDispatcher::RunQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(Slurp(InRoot("async/file")), "text");
    GlobalDispatcher::Shutdown();
}

struct CachedFlags {
    int count = 0;
    std::string name;
};
// Lists the fields for the serializer; these names are the member names in the JSON texts below.
VORNAK_FIELDS(CachedFlags, count, name)

TEST_F(FilesTest, ObjectsRoundTripThroughTheirFieldTables) {
    const std::string path = InRoot("objects/flags.json");
    ASSERT_TRUE(ObjectSerializer::Serialize(path, CachedFlags{3, "grüne"}, true));
    const CachedFlags read = ObjectDeserializer::Deserialize<CachedFlags>(path);
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.name, "grüne");

    // Starts from values that differ from the defaults, so the test can tell a field left alone
    // (name) from one overwritten (9 becomes 4) or reset.
    CachedFlags kept{9, "kept"};
    ObjectSerializer::WriteText(path, R"({"count":4})", false);
    ObjectDeserializer::DeserializeAsset(path, kept);
    EXPECT_EQ(kept.count, 4);
    EXPECT_EQ(kept.name, "kept") << "absent members leave fields alone";

    // Empty text is accepted and gives an object with its default values, not an exception.
    const CachedFlags none = ObjectDeserializer::DeserializeObjectFromJson<CachedFlags>("");
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(ObjectDeserializer::DeserializeObjectFromJson<CachedFlags>(R"({"count":2})").count, 2);
}

TEST_F(FilesTest, PathHelpers) {
    // The result keeps its trailing slash: everything after the last one is cut. A bare file name
    // has no slash and gives an empty string.
    EXPECT_EQ(FileUtils::GetDirectoryName("/data/Errors/Errors"), "/data/Errors/");
    EXPECT_EQ(FileUtils::GetDirectoryName("/data/file"), "/data/");
    EXPECT_EQ(FileUtils::GetDirectoryName("file"), "");
    EXPECT_TRUE(FileUtils::GetFiles(InRoot("nowhere")).empty());
    EXPECT_EQ(Paths::ConfigCachePath(), InRoot("baboy"));

    bool ok = false;
    // The flag is checked straight after the call, so the callback has to run before Delete
    // returns.
    FileUtils::Delete(InRoot("nothing-here"), [&](bool success, std::exception_ptr) { ok = success; });
    EXPECT_TRUE(ok) << "a missing file is no failure";
    EXPECT_NO_THROW(FileUtils::Delete(InRoot("missing-folder/x")));
}

TEST_F(FilesTest, FacadeBooleansAreTrueOnlyForOne) {
    struct Case {
        int stored;
        bool expected;
    };
    // The default passed is true, so a false result for 0, 2 and -1 proves that the stored number
    // decided, not the fallback.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        engine::PlayerPrefs::SetInt("flag", c.stored);
        EXPECT_EQ(Ambit::UserDefaults::GetBool("flag", true), c.expected) << c.stored;
        EXPECT_EQ(PrefsUtil::GetBool("flag", true), c.expected) << c.stored;
    }
    EXPECT_TRUE(Ambit::UserDefaults::GetBool("absent", true));
    EXPECT_FALSE(Ambit::UserDefaults::GetBool("absent", false));
    Ambit::UserDefaults::SetBool("set", true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("set"), 1);
    PrefsUtil::SetBool("saved", false);
    // With 7 as the fallback, reading 0 shows that false was really stored; an absent key would
    // give 7.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("saved", 7), 0);
}

}  // namespace
}  // namespace Quellix::testing
