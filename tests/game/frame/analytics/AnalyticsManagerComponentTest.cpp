// The game-manager component's analytics children: the "Localytics_Flag"
// settled once, the hub's object switched on, and the days of play counted
// once a day by the daily gate.

#include "game/frame/analytics/AnalyticsManagerComponent.h"

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/files/UserDefaults.h"
#include "game/frame/analytics/AnalyticsGamePlayedToday.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace Vornak {
namespace {

using Global::SavesController;

// Builds a game-manager hierarchy in headless engines and checks what its start leaves in the
// prefs and the scene. Build makes the hub, the analytics component and, when asked, the daily
// gate with its day counter, then adds the manager to the root above them. The engines of one test
// share a data folder, so each further engine acts as a restart of the game on the stored data.
struct Scene {
    engine::Ref<Quellix::Ambit::GameManagerComponent> manager;
    engine::Ref<AnalyticsManagerComponent> analytics;
    engine::Ref<engine::GameObject> hub;
};

Scene Build(bool withGate) {
    Scene scene;
    auto& root = engine::GameObject::Create("GameManager");
    auto& hub = engine::GameObject::Create("LogManager");
    // Starts inactive, so the test can see the component switch it on.
    hub.SetActive(false);
    scene.hub = &hub;
    scene.analytics =
        &engine::GameObject::Create("Analytics", &root.transform()).AddComponent<AnalyticsManagerComponent>();
    scene.analytics->_LogManager = &hub;
    if (withGate) {
        auto& gateObject = engine::GameObject::Create("Gate", &root.transform());
        // Kept inactive while its fields are set, so the gate becomes active only with its key and
        // time mode in place.
        gateObject.SetActive(false);
        auto& gate = gateObject.AddComponent<DailyFeatureResetComponent>();
        gate._UseLocalTime = true;
        gate._DailyFeatureDataKey = "LastLoginDateEpochSeconds";
        gateObject.SetActive(true);
        engine::GameObject::Create("Played", &root.transform())
            .AddComponent<AnalyticsGamePlayedToday>()
            ._DailyResetComponent = &gate;
    }
    // Added last, when the children under the root already exist.
    scene.manager = &root.AddComponent<Quellix::Ambit::GameManagerComponent>();
    return scene;
}

TEST(AnalyticsManagerComponentTest, TheFlagIsSettledOnceAndTheHubSwitchedOn) {
    engine::testing::TemporaryFolder folder;
    for (int run = 0; run < 2; ++run) {
        engine::testing::HeadlessEngine::Options options;
        options.application.persistentDataPath = folder.path();
        engine::testing::HeadlessEngine h(options);
        Scene scene;
        h.AddScene("Start", [&](engine::Scene) {
            // A stored flag is never changed by the component.
            if (run == 1) Quellix::PrefsUtil::SetBool(AnalyticsManagerComponent::LOCALYTICS_FEATURE_FLAG_KEY, true);
            // Runs after the flag is written, so the second run's component finds a stored true.
            scene = Build(false);
        });
        h.Launch();
        h.Step(3);
        ASSERT_TRUE(scene.manager->IsInitialized());
        EXPECT_TRUE(scene.hub->activeSelf());
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(AnalyticsManagerComponent::LOCALYTICS_FEATURE_FLAG_KEY));
        // No country lookup has completed: stored as false, to be overridden.
        EXPECT_EQ(AnalyticsManagerComponent::LocalyticsFeatureEnabledFlag(), run == 1);
        EXPECT_EQ(scene.analytics->ShouldOverrideLocalyticsFeatureFlag(), run == 0);
    }
}

TEST(AnalyticsManagerComponentTest, DaysOfPlayAreCountedOncePerDay) {
    engine::testing::TemporaryFolder folder;
    engine::testing::HeadlessEngine::Options options;
    options.application.persistentDataPath = folder.path();
    // Two starts on the same day: the second finds the day already counted and stays at 1.
    for (const int expected : {1, 1}) {
        engine::testing::HeadlessEngine h(options);
        h.AddScene("Start", [](engine::Scene) { Build(true); });
        h.Launch();
        h.Step(3);
        EXPECT_EQ(SavesController::DaysOfPlaying(), expected);
    }
    engine::testing::HeadlessEngine h(options);
    // 26 hours is longer than a day, so the local date has changed whatever hour the clock started
    // at.
    h.clock().AdvanceSeconds(26 * 3600);
    h.AddScene("Start", [](engine::Scene) { Build(true); });
    h.Launch();
    h.Step(3);
    EXPECT_EQ(SavesController::DaysOfPlaying(), 2);
}

}  // namespace
}  // namespace Vornak
