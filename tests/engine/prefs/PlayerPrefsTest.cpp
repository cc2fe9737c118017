// The preference store: typed values and their defaults, keys of any bytes,
// the round trip through a later engine on the same data folder, saving on
// quit, atomic replacement, and files that cannot be read.

#include "engine/application/Application.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileService.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsFile.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::FaultyFileCalls;
using testing::FileCall;
using testing::HeadlessEngine;
using testing::Recorder;
using testing::TemporaryFolder;
using testing::Trace;

// A data folder shared by the engines of one test, one after the other.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // Every engine built from these options uses the same folder, which is how a later engine
    // finds what an earlier one saved.
    HeadlessEngine::Options OnData() const {
        HeadlessEngine::Options options;
        options.application.persistentDataPath = data.path();
        return options;
    }
    std::filesystem::path File() const { return data.path() / PreferenceStore::kFileName; }
    // A temporary file of a replacement that never finished.
    std::filesystem::path Leftover(std::string_view name) const {
        // Built with the same prefix that AtomicFile gives its temporary files, so the store's
        // clean-up recognises the file as one of its own.
        return data.path() / (AtomicFile::TemporaryPrefix(File()) + std::string(name));
    }

    void WriteFile(const std::filesystem::path& path, std::string_view content) const {
        // Binary mode keeps each byte as given; translated line ends would change the content the
        // tests compare.
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string ReadFile(const std::filesystem::path& path) const {
        // Reads to the end of the file, zero bytes included. A file that cannot be opened gives an
        // empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Belongs to the fixture, so the folder outlives the engines created in a test's body.
    TemporaryFolder data;
};

// Every byte value, and the characters the file uses for its own structure.
std::string AwkwardText() {
    // Holds real control characters next to plain text that looks like an escape, such as a
    // backslash followed by t. A reader that decodes once too often, or a writer that leaves
    // backslashes alone, would change this text.
    std::string text = "tab\there\nline\rback\\slash \\t\\x41 end\t";
    // The counter is an int because a byte-sized one could never reach 256. The zero byte is among
    // the values, so the text must be handled by its length and not as a C string.
    for (int byte = 0; byte < 256; ++byte) text += static_cast<char>(byte);
    return text + "\xE2\x82\xAC \xFF\xFE";  // UTF-8 and bytes that are not
}

TEST_F(PlayerPrefsTest, ValuesComeBackInALaterEngineOnTheSameDataFolder) {
    const std::string awkward = AwkwardText();
    {
        HeadlessEngine h(OnData());
        PlayerPrefs::SetInt("SessionCount", 7);
        // The two ends of the 32-bit range; the smallest is one further from zero than the
        // largest, so parsing the digits first and negating afterwards would overflow.
        PlayerPrefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
        PlayerPrefs::SetInt("max", std::numeric_limits<std::int32_t>::max());
        PlayerPrefs::SetFloat("tenth", 0.1f);
        PlayerPrefs::SetFloat("negative zero", -0.0f);
        // The smallest positive float, which a fixed number of decimals would round to zero.
        PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        PlayerPrefs::SetFloat("huge", -std::numeric_limits<float>::max());
        PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
        PlayerPrefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
        PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        PlayerPrefs::SetString("Nickname", "Zed");
        PlayerPrefs::SetString("empty", "");
        PlayerPrefs::SetString("", "empty key");
        // Used as key and as value, since both need escaping in the file.
        PlayerPrefs::SetString(awkward, awkward);
        PlayerPrefs::SetString("long", std::string(100'000, 'x'));
        // The inner block then ends the first engine, so the second one below can only know these
        // values from the file.
        PlayerPrefs::Save();
    }
    // Only the owner may read and write the file, and nobody may execute it.
    EXPECT_EQ(std::filesystem::status(File()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    HeadlessEngine h(OnData());
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    // -0.0 equals 0.0, so only the sign bit tells them apart. The default of 1 makes a lost key
    // fail as well, because its sign bit is clear.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negative zero", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(PlayerPrefs::GetFloat("huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("Nickname"), "Zed");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // The non-empty default shows that a stored empty string is a value and not a missing key.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
    EXPECT_EQ(PlayerPrefs::GetString("long"), std::string(100'000, 'x'));
    EXPECT_TRUE(h.logged().empty());
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    HeadlessEngine h;
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("string", "12");
    // What each typed getter must return for a key. Only the getter matching the stored type sees
    // the value: "string" holds the text "12", yet GetInt gives -1, so nothing is converted.
    struct Case {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults: -1, -1.5 and "none".
    const Case cases[] = {
        {"int", 5, -1.5f, "none"},
        {"float", -1, 2.5f, "none"},
        {"string", -1, -1.5f, "12"},
        {"missing", -1, -1.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.asString);
        // HasKey asks whether the key is stored under any type.
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "missing");
    }
    // Without a default argument a missing key reads as 0, 0 or an empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    // One value per key: setting another type replaces it.
    PlayerPrefs::SetString("int", "now text");
    // The integer 5 is gone and not hidden behind the text, so GetInt falls back to its default.
    EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("int"), "now text");
}

TEST_F(PlayerPrefsTest, DeletedKeysAndAClearedStoreStayGoneOnceSaved) {
    {
        HeadlessEngine h(OnData());
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::SetInt("b", 2);
        PlayerPrefs::SetString("c", "3");
        PlayerPrefs::Save();
    }
    {
        HeadlessEngine h(OnData());
        PlayerPrefs::DeleteKey("a");
        // Deleting an unknown key is allowed and does nothing to the others.
        PlayerPrefs::DeleteKey("never there");
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
        PlayerPrefs::Save();
    }
    {
        HeadlessEngine h(OnData());
        // Checked in a fresh engine, which proves that the deletion reached the file and not only
        // the store in memory.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        PlayerPrefs::DeleteAll();
        EXPECT_FALSE(PlayerPrefs::HasKey("b"));
        EXPECT_FALSE(PlayerPrefs::HasKey("c"));
        // Stored after clearing and before saving, so the file must end up with this key alone.
        PlayerPrefs::SetInt("after", 1);
        PlayerPrefs::Save();
    }
    HeadlessEngine h(OnData());
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

TEST_F(PlayerPrefsTest, QuittingSavesWhatTheQuitAndDestroyHooksStored) {
    {
        HeadlessEngine h(OnData());
        Trace trace;
        h.AddScene("Start", [&trace](Scene) {
            // This hook stores a value while its object is being destroyed, which is late in the
            // shutdown. A save made before the objects go would miss it.
            GameObject::Create("o").AddComponent<Recorder>(trace, "r").onDestroy = [](Recorder&) {
                PlayerPrefs::SetInt("destroyed", 1);
            };
        });
        Application::quitting().Add([] { PlayerPrefs::SetInt("quitting", 1); });
        h.Launch();
        // No Save follows, so the value can reach the file only through the quit.
        PlayerPrefs::SetInt("unsaved", 1);
        h.Step(2);
        // Called explicitly because `trace` is declared after the engine and is destroyed before
        // it; the recorder's hooks run here while the trace still exists.
        h.engine().Shutdown();
    }
    {
        HeadlessEngine h(OnData());
        EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("quitting"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("destroyed"), 1);
        // Not launched, so no quitting: nothing is written without a Save.
        PlayerPrefs::SetInt("unsaved", 2);
    }
    HeadlessEngine h(OnData());
    // Still 1: the engine in the block above changed it to 2 but neither saved nor quit.
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 1);
}

TEST_F(PlayerPrefsTest, ALeftoverTemporaryFileIsIgnoredAndRemovedOnceOld) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the page's file layer does not keep the file times set on it");
    {
        HeadlessEngine h(OnData());
        PlayerPrefs::SetInt("kept", 1);
        PlayerPrefs::Save();
    }
    // Crashes after a temporary file was started and before the rename: one
    // long ago, one just now (which might still be another writer's).
    WriteFile(Leftover("old"), "VornakPrefs\t1\ni\tkept\t2\ni\tnew");
    // Both leftovers hold 2 for "kept" and break off inside the entry "new". Reading either would
    // show as a wrong value, an extra key or a warning.
    WriteFile(Leftover("fresh"), "VornakPrefs\t1\ni\tkept\t2\ni\tnew");
    // Set five seconds past the age limit, so the file counts as old without the test having to
    // wait.
    std::filesystem::last_write_time(Leftover("old"), std::filesystem::file_time_type::clock::now() -
                                                          AtomicFile::kLeftoverAge - std::chrono::seconds(5));
    HeadlessEngine h(OnData());
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    // The value changes first, so that the save has something to write.
    PlayerPrefs::SetInt("kept", 3);
    EXPECT_TRUE(h.engine().prefs().Save());
    EXPECT_FALSE(std::filesystem::exists(Leftover("old")));
    // The recent file stays, because its age does not show that its writer has given up.
    EXPECT_TRUE(std::filesystem::exists(Leftover("fresh")));
    EXPECT_TRUE(h.logged().empty());
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheOldFileAndTheChangesForTheNextSave) {
    {
        HeadlessEngine h(OnData());
        PlayerPrefs::SetInt("value", 1);
        PlayerPrefs::Save();
    }
    const std::string old = ReadFile(File());
    // Declared before the engine that uses it, so it is destroyed after that engine.
    FaultyFileCalls faults;
    // ENOSPC is the error of a full disk. Only the next write fails; the second save below goes
    // through.
    faults.FailNext(FileCall::Write, ENOSPC);

    HeadlessEngine h(OnData());
    h.engine().files().InterposeCalls(faults);
    PlayerPrefs::SetInt("value", 2);
    // Called on the store itself, which returns whether the save worked.
    EXPECT_FALSE(h.engine().prefs().Save());
    // The new content goes to a temporary file first, so a failed write leaves the real file byte
    // for byte as it was.
    EXPECT_EQ(ReadFile(File()), old);
    const std::vector<std::string> errors = h.LoggedMessages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Could not save the preferences to '" + File().string() + "'"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetInt("value"), 2);

    // Nothing is set between the two saves, so this works only if the failed one left the change
    // marked as unsaved.
    PlayerPrefs::Save();
    EXPECT_NE(ReadFile(File()), old);
    // Drops the expected error, so the last check covers only what the reader below logs.
    h.ClearLog();
    {
        // The second store reads what the first one wrote (one engine at a time,
        // so a plain store on the same file).
        PreferenceStore reader(File(), h.engine().log());
        EXPECT_EQ(reader.GetInt("value"), 2);
    }
    EXPECT_TRUE(h.logged().empty());
}

TEST_F(PlayerPrefsTest, AnUnreadableFileGivesAnEmptyStoreAndAWarning) {
    // A header line, one line per entry with type, key and value separated by tabs, and an end
    // line with the number of entries. The cases below each break one of these rules. The cut at
    // 22 characters keeps the 14 of the header line and the 8 of "i", "value" and their tabs, so
    // it stops just before the value.
    const std::string valid = "VornakPrefs\t1\ni\tvalue\t1\nend\t1\n";
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", std::string("\x89PNG\r\n\x1A\n\0\0binary", 14)},
        {"another format", "{\"value\": 1}\n"},
        {"no end line", "VornakPrefs\t1\ni\tvalue\t1\n"},
        {"cut off in an entry", valid.substr(0, 22)},
        {"wrong count", "VornakPrefs\t1\ni\tvalue\t1\nend\t2\n"},
        {"text after the end", valid + "i\tother\t2\n"},
        {"unknown type", "VornakPrefs\t1\nb\tvalue\t1\nend\t1\n"},
        {"integer out of range", "VornakPrefs\t1\ni\tvalue\t2147483648\nend\t1\n"},
        {"not a number", "VornakPrefs\t1\nf\tvalue\t1.5x\nend\t1\n"},
        {"bad escape", "VornakPrefs\t1\ns\tvalue\tab\\q\nend\t1\n"},
        {"cut escape", "VornakPrefs\t1\ns\tvalue\tab\\x4\nend\t1\n"},
        {"repeated key", "VornakPrefs\t1\ni\tvalue\t1\ni\tvalue\t2\nend\t2\n"},
        {"too many fields", "VornakPrefs\t1\ni\tvalue\t1\t2\nend\t1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the sound file that the previous round saved with value 5, so finding no
        // "value" below also rules out old data.
        WriteFile(File(), c.content);
        HeadlessEngine h(OnData());
        // Entries read before the damage are dropped too: with the wrong count, "value" itself is
        // well formed but still not kept.
        EXPECT_FALSE(PlayerPrefs::HasKey("value"));
        const std::vector<std::string> warnings = h.LoggedMessages(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the text.
        EXPECT_EQ(warnings[0].rfind("The preference file '" + File().string() + "' is unreadable (", 0), 0u)
            << warnings[0];
        // Left alone until something changes; then replaced by a sound file.
        PlayerPrefs::Save();
        // Saving without a change must not overwrite the damaged file, whose content may still be
        // worth something to the user.
        EXPECT_EQ(ReadFile(File()), c.content);
        PlayerPrefs::SetInt("value", 5);
        PlayerPrefs::Save();
    }
    // Reads the file left by the last case, which shows that the replacement is valid and loads
    // without a warning.
    HeadlessEngine h(OnData());
    EXPECT_EQ(PlayerPrefs::GetInt("value"), 5);
    EXPECT_TRUE(h.logged().empty());
}

TEST_F(PlayerPrefsTest, AFileTooLargeOrNotAFileIsNotRead) {
    {
        std::ofstream(File(), std::ios::binary) << "VornakPrefs\t1\n";
        // One byte above the limit, so this is the smallest size that must be refused.
        std::filesystem::resize_file(File(), PreferenceStore::kMaxFileBytes + 1);  // sparse, not written
        HeadlessEngine h(OnData());
        h.Launch();  // read at launch at the latest
        ASSERT_EQ(h.LoggedMessages(LogType::Warning).size(), 1u);
        EXPECT_NE(h.LoggedMessages(LogType::Warning)[0].find("larger than"), std::string::npos);
    }
    std::filesystem::remove(File());
    // A directory now stands at the file's own path: it exists but cannot be read as a file, so
    // defaults apply and one warning is logged.
    std::filesystem::create_directory(File());
    HeadlessEngine h(OnData());
    EXPECT_EQ(PlayerPrefs::GetInt("value", 3), 3);
    EXPECT_EQ(h.LoggedMessages(LogType::Warning).size(), 1u);
}

TEST(PrefsFile, EveryCutOfAFileIsRefused) {
    PrefEntries entries;
    entries.emplace("int", std::int32_t{-12});
    entries.emplace("float", 0.25f);
    // The text holds a tab, a backslash and a control character, so some cuts fall inside escaped
    // text.
    entries.emplace("text", std::string("a\tb\\c\x01"));
    const std::string text = PrefsFile::Write(entries);
    std::string error;
    const std::optional<PrefEntries> whole = PrefsFile::Read(text, error);
    // Must hold before the result is dereferenced, and proves that the cuts below fail because of
    // the cut and not because of the text.
    ASSERT_TRUE(whole.has_value()) << error;
    EXPECT_EQ(*whole, entries);
    // Runs from the empty text to the whole without its last character. Even that longest cut must
    // be refused, so a file that lost only its final byte is never taken as complete.
    for (std::size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(PrefsFile::Read(std::string_view(text).substr(0, length), error).has_value());
    }
}

}  // namespace
}  // namespace engine
