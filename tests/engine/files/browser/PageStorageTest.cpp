// The page's persistent folder on IndexedDB, across page loads. Each test is
// one step of a story that tests/web/page_tests.py tells in the test page:
// it opens the page with the step named in its address ("storage=write"),
// reloads it, restarts Chromium on the same profile or shrinks the storage
// quota between steps. Without a step named (node, a plain run) they skip.

#include "engine/application/ApplicationState.h"
#include "engine/files/FileService.h"
#include "engine/files/browser/PageStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ProtectedStore.h"
#include "engine/runtime/Engine.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/browser/ControlChannel.h"

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::PageParameter;
using testing::WaitUntil;
using namespace std::chrono_literals;

const std::filesystem::path kFolder = "/vornak-page-tests/persistent";

// Two versions of a large file, each whole or not at all after a reload.
std::string Version(char mark) {
    std::string content(2 << 20, mark);
    content.replace(0, 8, "version ");
    return content;
}

// Leaves the page for the next step, at once.
void GoTo(const char* step, const char* test) {
    // clang-format off
    EM_ASM(
        {
            const address = new URL(window.location.href);
            address.searchParams.set('storage', UTF8ToString($0));
            address.searchParams.set('gtest_filter', 'PageStorageTest.' + UTF8ToString($1));
            window.location.replace(address.toString());
        },
        step, test);
    // clang-format on
}

// Whether a flush of the folder is in flight (the page storage's own state).
bool Flushing() {
    // clang-format off
    return EM_ASM_INT(
               {
                   const state = VornakStorage.folders[UTF8ToString($0)];
                   return state && state.inFlight ? 1 : 0;
               },
               kFolder.c_str()) != 0;
    // clang-format on
}

class PageStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PageParameter("storage").empty()) {
            GTEST_SKIP() << "a step of the page storage story of tests/web/page_tests.py, which names it";
        }
        HeadlessEngine::Options options;
        options.application.persistentDataPath = kFolder;
        h = std::make_unique<HeadlessEngine>(options);
        h->AddScene("Start", [](Scene) {});
        // As the page does: the engine starts once the folder has loaded.
        static bool loaded = false;
        if (!loaded) LoadPersistentFolder(kFolder, h->engine().log(), [] { loaded = true; });
        ASSERT_TRUE(WaitUntil([] { return loaded; }, 20s)) << "the folder never loaded";
        h->Launch();
    }

    Engine& engine() { return h->engine(); }
    void AwaitStored() {
        ASSERT_TRUE(WaitUntil([] { return PersistentFolderStored(kFolder); }, 20s));
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const LogEntry& entry : h->logged()) {
            if (entry.type == LogType::Error || entry.type == LogType::Warning) errors.push_back(entry.message);
        }
        return errors;
    }

    std::unique_ptr<HeadlessEngine> h;
};

TEST_F(PageStorageTest, WritesPreferencesAProtectedValueAndAFile) {
    engine().prefs().SetString("name", "vornak");
    engine().prefs().SetInt("count", 7);
    ASSERT_TRUE(engine().prefs().Save());
    ASSERT_TRUE(engine().protectedStore().Set("token", "secret-1"));
    engine().files().Replace(kFolder / "notes.txt", "kept");
    engine().files().Replace(kFolder / "gone.txt", "deleted before it is read");
    engine().files().Delete(kFolder / "gone.txt");
    AwaitStored();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PageStorageTest, ReadsThemBack) {
    EXPECT_EQ(engine().prefs().GetString("name"), "vornak");
    EXPECT_EQ(engine().prefs().GetInt("count"), 7);
    EXPECT_EQ(engine().protectedStore().Get("token"), "secret-1");
    EXPECT_EQ(engine().files().ReadAllText(kFolder / "notes.txt"), "kept");
    EXPECT_FALSE(engine().files().Exists(kFolder / "gone.txt"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A new version is being flushed when the page goes: the file is whole, old or new.
TEST_F(PageStorageTest, TornWrite) {
    engine().files().Replace(kFolder / "big.bin", Version('a'));
    engine().prefs().SetString("version", "a");
    ASSERT_TRUE(engine().prefs().Save());
    AwaitStored();
    engine().files().Replace(kFolder / "big.bin", Version('b'));
    engine().prefs().SetString("version", "b");
    ASSERT_TRUE(engine().prefs().Save());
    ASSERT_TRUE(WaitUntil(Flushing, 5s));
    GoTo("torn-read", "TornWriteLeftOneWholeVersion");
    // The page is going; nothing after this runs for long.
    WaitUntil([] { return false; }, 20s);
    ADD_FAILURE() << "the page did not go";
}

TEST_F(PageStorageTest, TornWriteLeftOneWholeVersion) {
    const std::string content = engine().files().ReadAllText(kFolder / "big.bin");
    const bool old = content == Version('a');
    EXPECT_TRUE(old || content == Version('b')) << "a torn file of " << content.size() << " bytes";
    // The preferences went in the same flush as the file.
    EXPECT_EQ(engine().prefs().GetString("version"), old ? "a" : "b");
    std::printf("the reload found the %s version\n", old ? "old" : "new");
}

// The driver has shrunk the origin's quota: the flush fails as a full disk,
// and when the driver lifts the quota again the next change stores it all.
TEST_F(PageStorageTest, AFullQuotaFailsAsAFullDiskAndIsRetriedAtTheNextChange) {
    engine().files().Replace(kFolder / "large.bin", std::string(1 << 20, 'q'));
    const auto failed = [&] {
        const std::vector<std::string> errors = Errors();
        return std::any_of(errors.begin(), errors.end(),
                           [](const std::string& error) { return error.find("Disk full.") != std::string::npos; });
    };
    ASSERT_TRUE(WaitUntil(failed, 20s)) << "no flush failed";
    const std::string error = Errors().front();
    EXPECT_NE(error.find("QuotaExceededError"), std::string::npos) << error;
    EXPECT_NE(error.find(kFolder.string()), std::string::npos) << error;
    EXPECT_FALSE(PersistentFolderStored(kFolder));
    // Not retried without a change.
    EXPECT_EQ(Errors().size(), 1u);

    // clang-format off
    EM_ASM({ document.title = 'vornak page tests: lift the quota'; });
    ASSERT_TRUE(WaitUntil([] { return EM_ASM_INT({ return window.vornakQuotaLifted ? 1 : 0; }) != 0; }, 30s));
    // clang-format on
    engine().prefs().SetString("after", "quota");
    ASSERT_TRUE(engine().prefs().Save());
    AwaitStored();
    EXPECT_EQ(Errors().size(), 1u) << Errors().back();
}

TEST_F(PageStorageTest, WhatTheFullQuotaHeldBackIsStored) {
    EXPECT_EQ(engine().files().ReadAllText(kFolder / "large.bin"), std::string(1 << 20, 'q'));
    EXPECT_EQ(engine().prefs().GetString("after"), "quota");
}

}  // namespace
}  // namespace engine
