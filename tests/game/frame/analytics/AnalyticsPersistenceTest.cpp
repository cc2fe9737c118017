// The persisted analytics record: a first start stores a new one, an
// unreadable one is replaced, the adapter answers none and drops changes
// before its step, and every change is stored at once.

#include "game/frame/analytics/AnalyticsPersistence.h"

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Vornak {
namespace {

using Global::SavesController;

// Exercises the stored analytics record through the component that loads it at start and the
// adapter that reads and changes it. RunStep runs the component's Initialize routine to its end
// without stepping frames, after which the adapter has a record to work on. The tests also read
// the stored key directly, to check what was saved and not only what is in memory.
AnalyticsPersistenceManagerAdapterComponent& RunStep() {
    auto& step = engine::GameObject::Create("Persistence").AddComponent<AnalyticsPersistenceManagerAdapterComponent>();
    engine::Routine routine = step.Initialize();
    while (routine.MoveNext()) {
    }
    return step;
}

TEST(AnalyticsPersistenceTest, AFirstStartStoresANewRecordWithNoForceQuit) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    AnalyticsPersistenceManagerAdapter adapter;
    EXPECT_FALSE(adapter.GetAnalyticsPersistenceFile());
    // There is no record to change yet, so nothing may reach the store.
    adapter.SaveAnalyticsPersistenceFile([](AnalyticsPersistenceFile& record) { record.IsForceQuitFlagged = true; });
    EXPECT_FALSE(SavesController::AnalyticsPersistence<AnalyticsPersistenceFile>());

    RunStep();
    const auto stored = SavesController::AnalyticsPersistence<AnalyticsPersistenceFile>();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->IsForceQuitFlagged);
    // Comparing the exact text fixes the field names, their order and the float's form, 0.0.
    EXPECT_EQ(
        engine::PlayerPrefs::GetString(SavesController::kAnalyticsPersistenceKey),
        R"({"IsForceQuitFlagged":false,"IsFirstLaunchFlagged":false,"GameCount":0,"SessionCount":0,"ForceQuitSessionTime":0.0})");
    ASSERT_TRUE(adapter.GetAnalyticsPersistenceFile());

    adapter.SaveAnalyticsPersistenceFile([](AnalyticsPersistenceFile& record) {
        record.IsForceQuitFlagged = true;
        record.ForceQuitSessionTime = 2.5f;
    });
    EXPECT_TRUE(SavesController::AnalyticsPersistence<AnalyticsPersistenceFile>()->IsForceQuitFlagged);
    EXPECT_FLOAT_EQ(adapter.GetAnalyticsPersistenceFile()->ForceQuitSessionTime, 2.5f);
}

TEST(AnalyticsPersistenceTest, AStoredRecordIsLoadedAndAnUnreadableOneReplaced) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    // Holds two of the five fields, so a partial record must load and keep its values.
    engine::PlayerPrefs::SetString(SavesController::kAnalyticsPersistenceKey,
                                   R"({"IsForceQuitFlagged":true,"ForceQuitSessionTime":1.5})");
    EXPECT_TRUE(RunStep().PersistenceFile.IsForceQuitFlagged);

    engine::PlayerPrefs::SetString(SavesController::kAnalyticsPersistenceKey, "{not json");
    EXPECT_FALSE(RunStep().PersistenceFile.IsForceQuitFlagged);
    // The replacement is stored as well: the key now gives a readable record.
    EXPECT_FALSE(SavesController::AnalyticsPersistence<AnalyticsPersistenceFile>()->IsForceQuitFlagged);
}

}  // namespace
}  // namespace Vornak
