/*
 * Drives the save system through complete launches on real files and compares the save file, the
 * backup, the stored hash and the record in memory. A launch builds an engine and the game
 * services on a folder, starts them, changes the record through the game's managers, and lets
 * frames pass so that the deferred writes happen. Tests that need two launches keep one temporary
 * folder and end the first run before the second begins. Other tests pass texts straight to the
 * encoding and decoding functions, or make a file call fail to see what is left behind.
 */
#include "game/frame/persistence/PersistenceManager.h"

#include "base/Base64.h"
#include "engine/files/File.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "framework/ambit/StringUtility.h"
#include "framework/security/XorEncryption.h"
#include "game/frame/global/ErrorLogReport.h"
#include "game/frame/global/SavesController.h"
#include "game/frame/persistence/SaveFileHashVerificationHelper.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/GameServices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Vornak::testing {
namespace {

using engine::testing::HeadlessEngine;
using engine::testing::TemporaryFolder;
using Global::SavesController;

// The record after 30 fuds were added and piggy was unlocked without being equipped: the amount
// appears in both the current and the lifetime total, skin 5 stays current, and skin 1 follows it
// in the owned list. Member order and spacing count, because the text is compared whole.
constexpr const char* kGoldenJson =
    R"({"PlayerInfo":{"playerName":"","highScore":0},"FudData":{"currentFud":30,"lifeTimeFud":30},)"
    R"("SkinData":{"currentSkinObject":{"skinID":5},"ownedSkins":[{"skinID":5},{"skinID":1}]}})";
// kGoldenJson, each byte XOR 0x5A, in Base64.
constexpr const char* kGoldenText =
    "IXgKNjsjPygTNDw1eGAheCo2OyM/KBQ7Nz94YHh4dngyMz0yCTk1KD94YGondngcLz4eOy47eGAheDkvKCg/NC4cLz54YGlqdng2Mzw/"
    "DjM3PxwvPnhgaWondngJMTM0HjsuO3hgIXg5LygoPzQuCTEzNBU4MD85LnhgIXgpMTM0Ex54YG8ndng1LTQ/PgkxMzQpeGABIXgpMTM0"
    "Ex54YG8ndiF4KTEzNBMeeGBrJwcnJw==";

// Binary mode keeps the bytes as they are on disk, so that hashes and comparisons see the exact
// text. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// One run of the services on a data folder kept across runs.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& folder) : h(GameServices::Options(folder)), services(h) {
        // Set before Start is called, so that reports made during the launch are caught as well;
        // the handler writes into this object.
        Global::ErrorLogReport::SetHandler([this](const std::string& description) { reports.push_back(description); });
    }
    // Declared before the services, which are built on it, and therefore destroyed after them.
    HeadlessEngine h;
    GameServices services;
    std::vector<std::string> reports;
};

// A data folder holding a record of 40 fuds with piggy owned, written by a
// first run; each row changes the files or the preferences before a second run.
class SaveFileStartTest : public ::testing::Test {
public:
    void SetUp() override {
        GameRun first(folder.path());
        first.services.Start();
        FudsManager::AddFuds(40);
        SkinObjectsManager::UnlockSkin(SkinID::piggy, true);
        // Lets the deferred writes finish; the file read next would otherwise lack the fuds and
        // the skin.
        first.services.Settle();
        recordText = ReadFile(first.services.SaveFilePath());
        // The paths and the text are copied into members because the first run ends with this
        // function, while the folder stays for the later runs.
        saveFile = first.services.SaveFilePath();
        backup = first.services.BackupPath();
    }

    TemporaryFolder folder;
    std::string recordText;
    std::filesystem::path saveFile;
    std::filesystem::path backup;
};

struct StartCase {
    const char* name;
    // Changes the files before the run, the preferences at its start.
    std::function<void(SaveFileStartTest&)> files;
    std::function<void()> prefs;
    int fuds;  // of the record used: 40 the written one, 0 a new one
    // The error reports expected from the launch, in order; an empty list demands a launch without
    // reports.
    std::vector<std::string> reports;
};

TEST_F(SaveFileStartTest, EachStartStateGivesItsRecordAndLeavesBothFilesAndTheHash) {
    const std::string exists = SaveFileHashVerificationHelper::kHashMissingText;
    const std::string mismatch = SaveFileHashVerificationHelper::kHashMismatchText;
    const auto none = [] {};
    const auto noFiles = [](SaveFileStartTest&) {};
    // The record's text with its letters' case swapped: still Base64, no longer the record.
    const auto caseSwapped = [](std::string text) {
        for (char& c : text) {
            // Flipping bit 0x20 swaps the case of an ASCII letter, for example 'A' (0x41) with 'a'
            // (0x61). Digits and signs stay, so the length and the alphabet still fit Base64.
            if (std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(c ^ 0x20);
        }
        return text;
    };
    // The hash check comes before the parsing, and the two fail differently. A text that does not
    // match its hash gives a new record and a report, even with a good backup beside it. A text
    // that matches but cannot be read as a record falls back to the backup without a report.
    const std::vector<StartCase> cases = {
        {"both files", noFiles, none, 40, {}},
        {"the save file alone", [](SaveFileStartTest& t) { std::filesystem::remove(t.backup); }, none, 40, {}},
        {"the backup alone", [](SaveFileStartTest& t) { std::filesystem::remove(t.saveFile); }, none, 40, {}},
        {"no files",
         [](SaveFileStartTest& t) { std::filesystem::remove(t.saveFile), std::filesystem::remove(t.backup); },
         none,
         0,
         {}},
        {"no hash and no flag (a file older than hashes)",
         noFiles,
         [] {
             // Both keys have to go: with neither present the file is accepted unchecked, while
             // the next row, which leaves the flag, loses the record and gets a report.
             engine::PlayerPrefs::DeleteKey("SaveFileHashKey");
             engine::PlayerPrefs::DeleteKey("DidSetSaveFileHashKey");
         },
         40,
         {}},
        {"no hash but the flag", noFiles, [] { engine::PlayerPrefs::DeleteKey("SaveFileHashKey"); }, 0, {exists}},
        {"one character edited (the backup untried)",
         [](SaveFileStartTest& t) {
             std::string text = t.recordText;
             // Picks a letter that surely differs from the one there: 'A' becomes 'B', anything
             // else becomes 'A'. The stored hash still belongs to the original text, so the check
             // fails.
             text[3] = text[3] == 'A' ? 'B' : 'A';
             WriteFile(t.saveFile, text);
         },
         none,
         0,
         {mismatch}},
        {"passes the check but does not parse: the backup",
         [](SaveFileStartTest& t) { WriteFile(t.saveFile, "bm90IGpzb24="); },
         [] { SavesController::SetSaveFileHash(Quellix::Ambit::StringUtility::GenerateMd5Hash("bm90IGpzb24=")); },
         40,
         {}},
        {"a save file equal to the backup but for case is another text: the backup",
         [caseSwapped](SaveFileStartTest& t) { WriteFile(t.saveFile, caseSwapped(t.recordText)); },
         [this, caseSwapped] {
             // The hash is made to fit the swapped text, so the check passes and only the reading
             // can fail. The backup must then be used, which it would not be if the two files were
             // taken as equal regardless of case.
             SavesController::SetSaveFileHash(Quellix::Ambit::StringUtility::GenerateMd5Hash(caseSwapped(recordText)));
         },
         40,
         {}},
        {"ResetOnNextLaunch", noFiles, [] { SavesController::SetResetOnNextLaunch(true); }, 0, {}},
    };
    const std::string original = recordText;
    for (const StartCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The run of the previous row has rewritten both files, after "no files" even with a new
        // record, so every row puts the first run's text back.
        WriteFile(saveFile, original);
        WriteFile(backup, original);
        {
            // Restore the hash the first run stored.
            HeadlessEngine restore(GameServices::Options(folder.path()));
            SavesController::SetSaveFileHash(Quellix::Ambit::StringUtility::GenerateMd5Hash(original));
            SavesController::SetDidSetSaveFileHash(true);
            SavesController::SetResetOnNextLaunch(false);
            // Flushed to the folder, because this engine ends with the block and the run below
            // starts another one on the same folder.
            engine::PlayerPrefs::Save();
        }
        // The files are changed before the run exists, the preferences once its engine is there to
        // hold them, and both before Start, which acts on them.
        row.files(*this);
        GameRun run(folder.path());
        row.prefs();
        run.services.Start();

        ASSERT_NE(PersistenceManager::GetCurrentSaveFile(), nullptr);
        EXPECT_EQ(FudsManager::CurrentFuds(), row.fuds);
        // A new record already owns one skin; the written one has piggy as the second.
        EXPECT_EQ(PersistenceManager::GetCurrentSaveFile()->SkinData.ownedSkins.size(), row.fuds == 40 ? 2u : 1u);
        EXPECT_EQ(run.reports, row.reports);
        // Nothing settles between Start and this read, so the launch itself must have written both
        // files, whichever record it ended up with.
        const std::string written = ReadFile(run.services.SaveFilePath());
        EXPECT_EQ(ReadFile(run.services.BackupPath()), written);
        EXPECT_EQ(SavesController::SaveFileHash(), Quellix::Ambit::StringUtility::GenerateMd5Hash(written));
        EXPECT_TRUE(SavesController::DidSetSaveFileHash());
        EXPECT_FALSE(SavesController::ResetOnNextLaunch());
        // An empty pending hash shows that no write is left half done.
        EXPECT_EQ(SavesController::PendingSaveFileHash(), "");
        // Reads the record back from the disk, so that the fuds are checked in the file and not
        // only in memory.
        EXPECT_EQ(PersistenceManager::DecryptSaveFile(written)->FudData.currentFud, row.fuds);
    }
}

TEST(SaveFileTextTest, TheRecordIsCompactJsonScrambledInBase64WithoutAByteOrderMark) {
    HeadlessEngine h;
    GameServices services(h);
    services.Start();
    FudsManager::AddFuds(30);
    SkinObjectsManager::UnlockSkin(SkinID::piggy, false);
    services.Settle();

    const std::string text = ReadFile(services.SaveFilePath());
    EXPECT_EQ(text, kGoldenText);
    // Encoding the record in memory gives the same bytes as the file, so equal records give equal
    // texts and equal hashes.
    EXPECT_EQ(PersistenceManager::EncryptSaveFile(*PersistenceManager::GetCurrentSaveFile()), kGoldenText);
    EXPECT_EQ(Quellix::Security::XorEncryption::Default().Decode(text), kGoldenJson);
    EXPECT_EQ(SavesController::SaveFileHash(), Quellix::Ambit::StringUtility::GenerateMd5Hash(kGoldenText));
}

TEST(SaveFileTextTest, UnknownSkinsReadAsTheDefaultWhenEquippedAndAreDroppedWhenOwned) {
    HeadlessEngine h;
    GameServices services(h);
    services.Start();
    // The equipped id 200 is unknown and becomes doggy. Of the five owned entries, 4 and 1 survive
    // as foxy and piggy in their order; 0, -1 and the entry without a skinID are dropped, not
    // replaced by the default.
    const std::string json =
        R"({"SkinData":{"currentSkinObject":{"skinID":200},)"
        R"("ownedSkins":[{"skinID":4},{"skinID":0},{"instanceID":3},{"skinID":-1},{"skinID":1}]}})";
    const std::optional<SaveFile> record =
        PersistenceManager::DecryptSaveFile(Quellix::Security::XorEncryption::Default().Encode(json));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->SkinData.currentSkinObject.get()->SkinID(), SkinID::doggy);
    ASSERT_EQ(record->SkinData.ownedSkins.size(), 2u);
    EXPECT_EQ(record->SkinData.ownedSkins[0].get()->SkinID(), SkinID::foxy);
    EXPECT_EQ(record->SkinData.ownedSkins[1].get()->SkinID(), SkinID::piggy);
    // Members absent keep a new record's values.
    EXPECT_EQ(record->FudData.currentFud, 0);
    EXPECT_EQ(record->PlayerInfo.playerName, "");
}

TEST(SaveFileTextTest, UnreadableTextsGiveNoRecord) {
    HeadlessEngine h;
    const auto scrambled = [](const std::string& bytes) {
        return Quellix::Security::XorEncryption::Default().Encode(bytes);
    };
    // The first two fail before any JSON is reached, the others once unscrambled or by their size.
    // The limit concerns the encoded text: the last JSON has 800,032 bytes, under 1 MiB
    // (1,048,576), but Base64 makes 1,066,712 characters of it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not Base64", "not base64!"},
        {"empty", ""},
        {"not UTF-8", scrambled("{\"PlayerInfo\":\"\xff\xfe\"}")},
        {"not JSON", scrambled("{\"PlayerInfo\":")},
        {"a JSON array", scrambled("[1,2]")},
        {"nested too deep", scrambled(std::string(5000, '[') + std::string(5000, ']'))},
        {"longer than 1 MiB", scrambled("{\"PlayerInfo\":{\"playerName\":\"" + std::string(800'000, 'x') + "\"}}")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PersistenceManager::DecryptSaveFile(text).has_value());
    }
}

TEST(SaveFileRunTest, TransactionsLiveForOneRunAndTheirIdentifiersStartAgainAtZero) {
    TemporaryFolder folder;
    {
        GameRun run(folder.path());
        run.services.Start();
        SkinObjectsManager::UnlockSkin(SkinID::bear, true);
        SkinObjectsManager::UnlockSkin(SkinID::panda, false);
        const SaveFile& record = *PersistenceManager::GetCurrentSaveFile();
        ASSERT_EQ(record.TransactionList.size(), 2u);
        EXPECT_EQ(record.TransactionList[0]->ID(), 0);
        EXPECT_EQ(record.TransactionList[1]->ID(), 1);
        // Writes the record before the block ends the run; the second run reads what this left on
        // the disk.
        run.services.Settle();
    }
    GameRun run(folder.path());
    run.services.Start();
    SaveFile& record = *PersistenceManager::GetCurrentSaveFile();
    EXPECT_TRUE(record.TransactionList.empty());
    // The starting skin, bear and panda: the skins were saved although the transactions that
    // brought them were not.
    EXPECT_EQ(record.SkinData.ownedSkins.size(), 3u);
    EXPECT_EQ(record.TransactionID(), 0);
}

TEST(SaveFileRunTest, WritesWaitAFrameAndAFrameOfChangesWritesTheLatestRecordOnce) {
    HeadlessEngine h;
    GameServices services(h);
    services.Start();
    engine::testing::FaultyFileCalls calls;
    // Put in place after Start, so that the writes of the launch are not counted.
    h.engine().files().InterposeCalls(calls);
    FudsManager::AddFuds(1);
    FudsManager::AddFuds(2);
    // Each file is put in place by a rename, so a count of zero means that neither change has
    // written anything yet.
    EXPECT_EQ(calls.Count(engine::testing::FileCall::Rename), 0);
    h.Step();
    // The engine outlives the local object with the calls, so it is detached before the test ends;
    // its counts can still be read.
    h.engine().files().ResetCalls();
    // Save file, its two preference flushes, backup.
    EXPECT_EQ(calls.Count(engine::testing::FileCall::Rename), 4);
    // Both changes are in the one write: 1 + 2 = 3.
    EXPECT_EQ(PersistenceManager::DecryptSaveFile(ReadFile(services.SaveFilePath()))->FudData.currentFud, 3);
}

TEST(SaveFileRunTest, AFailedWriteStoresNoHashAndLeavesTheBackupAsItWas) {
    HeadlessEngine h;
    GameServices services(h);
    services.Start();
    const std::string before = ReadFile(services.SaveFilePath());
    const std::string hashBefore = SavesController::SaveFileHash();
    engine::testing::FaultyFileCalls calls;
    h.engine().files().InterposeCalls(calls);
    // Only one rename fails, the one matching the save file's path, with the error for a full
    // disk; later writes go through.
    calls.FailNext(engine::testing::FileCall::Rename, ENOSPC, "\n" + services.SaveFilePath().string());
    FudsManager::AddFuds(5);
    h.Step();
    EXPECT_EQ(ReadFile(services.SaveFilePath()), before);
    EXPECT_EQ(ReadFile(services.BackupPath()), before);
    // The file, the backup and the hash all stay at the state before the change and so still
    // belong together, which a later launch needs in order to accept the file.
    EXPECT_EQ(SavesController::SaveFileHash(), hashBefore);
    EXPECT_EQ(SavesController::PendingSaveFileHash(), "");
    // The record stays in memory and the next change writes both files.
    FudsManager::AddFuds(1);
    h.Step();
    h.engine().files().ResetCalls();
    const std::string after = ReadFile(services.SaveFilePath());
    // The 5 fuds of the failed write are not lost: 5 + 1 = 6.
    EXPECT_EQ(PersistenceManager::DecryptSaveFile(after)->FudData.currentFud, 6);
    EXPECT_EQ(ReadFile(services.BackupPath()), after);
    EXPECT_EQ(SavesController::SaveFileHash(), Quellix::Ambit::StringUtility::GenerateMd5Hash(after));
}

TEST(SaveFileRunTest, DeleteSaveDataEmptiesTheFolderAndTheNextLaunchStartsANewRecord) {
    TemporaryFolder folder;
    {
        GameRun run(folder.path());
        run.services.Start();
        FudsManager::AddFuds(9);
        // The files must be on the disk first, or the empty folder below would prove nothing.
        run.services.Settle();
        run.services.persistence->DeleteSaveData();
        EXPECT_TRUE(std::filesystem::is_empty(run.services.Folder()));
        EXPECT_TRUE(PersistenceManager::ResetOnNextLaunch());
        // The reset flag lives in the preferences and has to be flushed for the next run to see
        // it.
        engine::PlayerPrefs::Save();
    }
    GameRun run(folder.path());
    run.services.Start();
    EXPECT_EQ(FudsManager::CurrentFuds(), 0);
    EXPECT_FALSE(PersistenceManager::ResetOnNextLaunch());
}

TEST(SaveFileRunTest, BeforeTheStepTheFacadeDoesNothing) {
    HeadlessEngine h;
    h.Launch();
    EXPECT_EQ(PersistenceManager::GetCurrentSaveFile(), nullptr);
    bool called = false;
    // Without a record there is nothing to hand to the callback, so it is not called at all.
    PersistenceManager::SaveWithModifications([&](SaveFile&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(PersistenceManager::ObjectExists("VORNAK_SAVE_FILE"));
    EXPECT_EQ(PersistenceManager::LoadAsEncryptedString("VORNAK_SAVE_FILE", "none"), "none");
    PersistenceManager::SetResetOnNextLaunch(true);
    // The facade drops the request too: no key is created in the preferences.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ResetOnNextLaunch"));
}

}  // namespace
}  // namespace Vornak::testing
