// The protected store: secrets kept across engines in a file of their own,
// private to the user, and never written to the log.

#include "engine/files/FileService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ProtectedStore.h"
#include "engine/runtime/Engine.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using testing::FaultyFileCalls;
using testing::FileCall;
using testing::HeadlessEngine;
using testing::TemporaryFolder;

// Each test runs headless engines over a temporary folder passed in as the persistent data path,
// so stored data outlives any one engine and can be examined from outside. One test writes a
// secret, closes the engine, then checks the file and reads it back through a second engine. The
// other makes a write fail and searches the captured log.
HeadlessEngine::Options On(const TemporaryFolder& data) {
    HeadlessEngine::Options options;
    options.application.persistentDataPath = data.path();
    return options;
}

TEST(ProtectedStoreTest, KeepsSecretsApartAndPrivate) {
    TemporaryFolder data;
    {
        HeadlessEngine h(On(data));
        EXPECT_EQ(h.engine().protectedStore().Get("token"), std::nullopt);
        EXPECT_TRUE(h.engine().protectedStore().Set("token", "s3cr3t\tvalue"));
        PlayerPrefs::SetString("visible", "v");
    }
    const std::filesystem::path file = data.path() / ProtectedStore::kFileName;
    // Exact equality: a single group, other or execute bit fails the check.
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    HeadlessEngine h(On(data));
    EXPECT_EQ(h.engine().protectedStore().Get("token"), "s3cr3t\tvalue");
    EXPECT_FALSE(PlayerPrefs::HasKey("token"));
    EXPECT_TRUE(h.engine().protectedStore().Delete("token"));
    // A separate store on the same folder, so the deletion must have reached the file and not just
    // the running engine's copy.
    EXPECT_EQ(ProtectedStore(data.path(), h.engine().log()).Get("token"), std::nullopt);
}

TEST(ProtectedStoreTest, AFailedWriteNamesTheFileButNotTheSecret) {
    TemporaryFolder data;
    HeadlessEngine h(On(data));
    FaultyFileCalls faults;
    h.engine().files().InterposeCalls(faults);
    faults.FailNext(FileCall::Write, ENOSPC);
    EXPECT_FALSE(h.engine().protectedStore().Set("token", "hunter2-secret"));
    // An empty log would let the loop below pass without checking anything, and would make back()
    // invalid.
    ASSERT_FALSE(h.logged().empty());
    for (const auto& entry : h.logged()) {
        EXPECT_EQ(entry.message.find("hunter2"), std::string::npos) << entry.message;
    }
    EXPECT_NE(h.logged().back().message.find(std::string(ProtectedStore::kFileName)), std::string::npos);
    // The faults object is declared after the engine and destroyed before it, so the engine must
    // stop calling through it first.
    h.engine().files().ResetCalls();
}

}  // namespace
}  // namespace engine
