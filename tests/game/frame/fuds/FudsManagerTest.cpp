/*
 * Changes the fud balance through the manager and follows each change to the places that keep it:
 * the running totals, the current save record, the encrypted save file and the preference copy
 * read by SavesController. The table covers the limits of single changes, a restart on the same
 * folder shows what persists, and a last test calls the static functions with no manager started.
 */
#include "game/frame/fuds/FudsManager.h"

#include "engine/files/FileService.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/FaultyFileCalls.h"
#include "tests/support/GameServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace Vornak::testing {
namespace {

using engine::testing::HeadlessEngine;

// One change and the state expected after it. The manager's lifetime total and the record's are
// listed apart because SetFuds raises only the first: from 40 to 100 gives 100 in the manager and
// 40 in the record.
struct FudsCase {
    const char* name;
    std::int32_t balance;  // set (lifetime the same) before the change
    std::function<void(FudsManagerComponent&)> change;
    std::int32_t current;
    std::int32_t lifetime;
    std::int32_t recordLifetime;  // only adding writes the lifetime total to the record
    bool writes;
};

TEST(FudsManagerTest, ChangesFollowTheRulesAndReachTheRecordAndThePreferenceCopy) {
    // The top row starts at kMax - 1 and adds 5, which would overflow a signed 32-bit sum, so the
    // total has to stop at kMax.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::vector<FudsCase> cases = {
        {"AddFuds(30)", 10, [](FudsManagerComponent& f) { f.AddFuds(30); }, 40, 40, 40, true},
        {"AddFuds(-5) is ignored", 10, [](FudsManagerComponent& f) { f.AddFuds(-5); }, 10, 10, 10, false},
        {"SubtractFuds(50) from 30 has no floor", 30, [](FudsManagerComponent& f) { f.SubtractFuds(50); }, -20, 30, 30,
         true},
        {"SubtractFuds(-5) is ignored", 30, [](FudsManagerComponent& f) { f.SubtractFuds(-5); }, 30, 30, 30, false},
        {"SetFuds(-1) sets 0", 40, [](FudsManagerComponent& f) { f.SetFuds(-1); }, 0, 40, 40, true},
        {"SetFuds(100) from 40 adds 60 to the lifetime", 40, [](FudsManagerComponent& f) { f.SetFuds(100); }, 100, 100,
         40, true},
        {"AddFuds stops at the top of the range", kMax - 1, [](FudsManagerComponent& f) { f.AddFuds(5); }, kMax, kMax,
         kMax, true},
    };
    for (const FudsCase& row : cases) {
        SCOPED_TRACE(row.name);
        HeadlessEngine h;
        GameServices services(h);
        services.Start();
        services.fuds->SetCurrentFuds(row.balance);
        services.fuds->SetLifeTimeFuds(row.balance);
        // The record is filled by hand, in memory only, so that it agrees with the manager before
        // the change.
        PersistenceManager::GetCurrentSaveFile()->FudData = {row.balance, row.balance};
        engine::testing::FaultyFileCalls calls;
        // Counting begins after the start and the setup, so their own file calls are left out.
        h.engine().files().InterposeCalls(calls);
        row.change(*services.fuds);
        h.Step();
        // Taken out before the checks, and before calls goes out of scope while the engine still
        // lives.
        h.engine().files().ResetCalls();

        EXPECT_EQ(FudsManager::CurrentFuds(), row.current);
        EXPECT_EQ(services.fuds->LifeTimeFuds(), row.lifetime);
        // A rename is the sign that a save file was written.
        EXPECT_EQ(calls.Count(engine::testing::FileCall::Rename) > 0, row.writes);
        const std::optional<SaveFile> written =
            PersistenceManager::DecryptSaveFile(*PersistenceManager::LoadAsEncryptedString("VORNAK_SAVE_FILE"));
        // Without a write the file still holds 0, as the starting balance never reached it.
        EXPECT_EQ(written->FudData.currentFud, row.writes ? row.current : 0);
        EXPECT_EQ(PersistenceManager::GetCurrentSaveFile()->FudData.lifeTimeFud, row.recordLifetime);
        if (row.writes) {
            EXPECT_EQ(Global::SavesController::FudBalance(), row.current);
        }
    }
}

TEST(FudsManagerTest, AddedFudsAreThereAfterARestartAndTheCopyMatches) {
    engine::testing::TemporaryFolder folder;
    {
        // The inner scope ends the first engine before the second opens the same folder.
        HeadlessEngine h(GameServices::Options(folder.path()));
        GameServices services(h);
        services.Start();
        FudsManager::AddFuds(70);
        FudsManager::SubtractFuds(20);
        services.Settle();
        engine::PlayerPrefs::Save();
    }
    HeadlessEngine h(GameServices::Options(folder.path()));
    GameServices services(h);
    services.Start();
    FudsManager::AddFuds(30);
    // 70 - 20 leaves 50 from the first run, and 30 more make 80; the lifetime total ignores the
    // subtraction and is 70 + 30 = 100.
    EXPECT_EQ(FudsManager::CurrentFuds(), 80);
    EXPECT_EQ(services.fuds->LifeTimeFuds(), 100);
    EXPECT_EQ(Global::SavesController::FudBalance(), 80);
}

TEST(FudsManagerTest, BeforeTheStepTheBalanceIsZeroAndChangesDoNothing) {
    HeadlessEngine h;
    h.Launch();
    FudsManager::AddFuds(5);
    FudsManager::SubtractFuds(2);
    // Had the two changes counted, the balance would be 3.
    EXPECT_EQ(FudsManager::CurrentFuds(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("FudBalanceKey"));
}

}  // namespace
}  // namespace Vornak::testing
