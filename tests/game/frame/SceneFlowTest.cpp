/*
 * Drives the game's start-up and scene switches on a headless engine, one frame per Step, and
 * checks what happens in which order. The fixture registers scene builders before the launch;
 * builders, start-up steps and event handlers append to one trace that tests compare with the
 * expected sequence. A run goes from the Startup scene and its steps to a GameController, then
 * through the Loader scene to the level, with or without the interface scene. Event handlers are
 * static and reach the running fixture through current, so it must be set while events can fire.
 */
#include "base/Exceptions.h"
#include "engine/application/Application.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/routine/Waits.h"
#include "engine/scene/SceneManager.h"
#include "engine/threads/ThreadService.h"
#include "engine/time/ClockService.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/global/GameController.h"
#include "game/frame/loader/AppLaunchReport.h"
#include "game/frame/loader/SceneLoader.h"
#include "game/frame/loader/Starter.h"
#include "game/frame/startup/GameContext.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vornak::testing {
namespace {

using Events::Aggregators::EventAggregator;
using Global::GameController;
using Trace = std::vector<std::string>;

// A step that records its start and end and spans the given number of frames.
class RecordingStep : public GameInitialization {
public:
    RecordingStep(Trace& trace, GameInitializationPriority priority, int frames = 0, bool fails = false)
        : trace_(trace), priority_(priority), frames_(frames), fails_(fails) {}
    GameInitializationPriority InitPriority() const override { return priority_; }
    engine::Routine Initialize() override {
        trace_.push_back("start " + name());
        // Each await gives up the rest of the frame; with frames_ at 0 the step completes without
        // suspending here.
        for (int i = 0; i < frames_; ++i) co_await engine::NextFrame{};
        // Thrown after the awaited frames, so a failing step leaves a "start" entry with no
        // matching "end" in the trace.
        if (fails_) throw base::InvalidOperationException("no data");
        trace_.push_back("end " + name());
    }

private:
    // A reference to the fixture's trace, so all steps of a test write into one sequence; it must
    // outlive their routines.
    Trace& trace_;
    GameInitializationPriority priority_;
    int frames_;
    bool fails_;
};

// The game's resources (configuration template data and texts) with the
// scenes of a switch, recorded frame by frame.
engine::testing::HeadlessEngine::Options GameAssets() {
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    return options;
}

class SceneFlowTest : public ::testing::Test {
protected:
    void RegisterScenes(std::function<void(engine::GameObject&)> firstScene) {
        // The builder runs after RegisterScenes has returned, so it keeps its own copy of
        // firstScene.
        h.AddScene("Startup", [firstScene](engine::Scene) {
            engine::GameObject& root = engine::GameObject::Create("GameContext");
            // Steps are attached under the root before GameContext is added, so they are in place
            // when it starts.
            firstScene(root);
            root.AddComponent<GameContext>();
        });
        h.AddScene("Loader", [](engine::Scene) {
            engine::GameObject::Create("SceneLoader").AddComponent<DravEngine::Loader::SceneLoader>();
        });
        h.AddScene("Mobile-UI", [this](engine::Scene) {
            trace.push_back("build Mobile-UI");
            engine::GameObject& gui = engine::GameObject::Create("GUI");
            gui.AddComponent<EventAggregator>();
            gui.AddComponent<DravEngine::Loader::MobileStarter>();
        });
        for (const char* level : {"Game", "GameSP"}) {
            // level is captured by value because the loop variable is gone by the time the scene
            // is built.
            h.AddScene(level, [this, level](engine::Scene) {
                trace.push_back(std::string("build ") + level);
                engine::GameObject& root = engine::GameObject::Create("Level");
                auto& starter = root.AddComponent<DravEngine::Loader::Starter>();
                // The reference does not keep the object alive: it tests false once the object is
                // destroyed, which is how tests see that the starter removed it.
                placeholders.emplace_back(&engine::GameObject::Create("Placeholder"));
                starter._objectToDelete = placeholders.back();
            });
        }
    }

    void Record() {
        EventAggregator::OnScenesLoaded.Subscribe(&OnScenesLoaded);
        EventAggregator::OnPostScenesLoaded.Subscribe(&OnPostScenesLoaded);
    }
    static void OnScenesLoaded(engine::Component*, const DravEngine::Events::BaseEventArgs*) {
        // The frame number goes into the entry so that a test can measure the distance between two
        // events.
        current->trace.push_back("OnScenesLoaded " + engine::SceneManager::GetActiveScene().name() + " frame " +
                                 std::to_string(current->h.engine().clock().frameCount()));
    }
    static void OnPostScenesLoaded(engine::Component*, const DravEngine::Events::BaseEventArgs*) {
        current->trace.push_back("OnPostScenesLoaded frame " +
                                 std::to_string(current->h.engine().clock().frameCount()));
    }

    // The configuration template is registered before a test launches the engine, so it is there
    // when the first scene is built.
    void SetUp() override {
        current = this;
        Config::GameConfig::RegisterTemplate(h.engine().resources());
    }
    void TearDown() override { current = nullptr; }

    static inline SceneFlowTest* current = nullptr;
    // The test framework builds a new fixture for each test, so each starts with its own engine
    // and an empty trace.
    engine::testing::HeadlessEngine h{GameAssets()};
    Trace trace;
    std::vector<engine::Ref<engine::GameObject>> placeholders;
};

TEST_F(SceneFlowTest, StepsRunByPriorityEachToItsEndThenTheStarterSceneIsRequested) {
    RegisterScenes([this](engine::GameObject& root) {
        const auto step = [&](const char* name, GameInitializationPriority priority, int frames, bool fails = false) {
            engine::GameObject::Create(name, &root.transform())
                .AddComponent<RecordingStep>(trace, priority, frames, fails);
        };
        // The creation order deliberately differs from the running order: LogManager is created
        // first and runs last, after Persistence, while the Null steps come first and keep their
        // creation order.
        step("LogManager", GameInitializationPriority::LogManager, 0);
        step("Ads", GameInitializationPriority::Null, 2);
        step("Persistence", GameInitializationPriority::PersistenceManager, 1);
        step("Broken", GameInitializationPriority::Null, 1, true);
        step("Nicknames", GameInitializationPriority::Null, 0);
    });
    h.Launch();
    // The steps alone await four frames (two for Ads, one each for Broken and Persistence). The
    // limit of 12 leaves room for the start and ends the loop if the controller never appears.
    for (int frame = 0; frame < 12 && GameController::FindInstance() == nullptr; ++frame) {
        ASSERT_EQ(GameController::FindInstance(), nullptr);
        h.Step();
    }
    // Ads spans two frames, yet "end Ads" precedes "start Broken": steps do not overlap. Broken
    // has no end entry, and the steps after it still run.
    EXPECT_EQ(trace, (Trace{"start Ads", "end Ads", "start Broken", "start Nicknames", "end Nicknames",
                            "start Persistence", "end Persistence", "start LogManager", "end LogManager"}));
    // The failure is reported as exactly one error, which names the step by its game object.
    const auto errors = h.LoggedMessages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The start-up step 'Broken' failed: System.InvalidOperationException: no data") << errors[0];
    ASSERT_NE(GameController::FindInstance(), nullptr);
    EXPECT_EQ(GameController::GetInstance().NextSceneName(), "GameSP");
    // The load is already counted although the Loader scene becomes active only with the next
    // Step.
    EXPECT_EQ(GameController::GetInstance().GetSceneLoadsAmount("GameSP"), 1);
    h.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Loader");
}

TEST(StarterSceneTest, FollowsTheFirstLaunchFlag) {
    struct Case {
        int stored;  // -1: absent
        const char* scene;
    };
    // An absent flag and 0 both lead to GameSP; 2 is there beside 1 to show that other positive
    // values also lead to Game. Each row gets its own engine, so no stored flag carries over.
    for (const Case c : {Case{-1, "GameSP"}, Case{1, "Game"}, Case{2, "Game"}, Case{0, "GameSP"}}) {
        engine::testing::HeadlessEngine fresh(GameAssets());
        Config::GameConfig::RegisterTemplate(fresh.engine().resources());
        fresh.AddScene("Startup",
                       [](engine::Scene) { engine::GameObject::Create("GameContext").AddComponent<GameContext>(); });
        fresh.AddScene("Loader");
        // Written before the launch because the start-up picks the scene; -1 skips the write, so
        // the key stays absent.
        if (c.stored >= 0) fresh.engine().prefs().SetInt("DidLogFirstAppLaunch", c.stored);
        fresh.Launch();
        fresh.Step(3);
        ASSERT_NE(GameController::FindInstance(), nullptr) << c.stored;
        EXPECT_EQ(GameController::GetInstance().NextSceneName(), c.scene) << c.stored;
    }
}

TEST_F(SceneFlowTest, ASwitchRunsThroughTheLoaderFrameByFrame) {
    RegisterScenes([](engine::GameObject&) {});
    h.Launch();
    h.Step(3);  // framework start, one frame, the starter scene requested
    ASSERT_NE(GameController::FindInstance(), nullptr);
    Record();
    // One frame to load "Loader", one to wait, the minimum loading time of 1 s, then the loads.
    for (int frame = 0; frame < 120 && trace.size() < 4; ++frame) h.Step();
    // Four entries are two scene builds and two events; the loop above stops at the fourth or
    // after 120 frames.
    ASSERT_EQ(trace.size(), 4u) << ::testing::PrintToString(trace);
    EXPECT_EQ(trace[0], "build Mobile-UI");
    EXPECT_EQ(trace[1], "build GameSP");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the frame number open. The active scene is already the level when the event
    // fires.
    EXPECT_EQ(trace[2].rfind("OnScenesLoaded GameSP frame ", 0), 0u) << trace[2];
    // The digits after the last space are the frame: an entry ending in "frame 70" requires the
    // next event in frame 71.
    const int loaded = std::stoi(trace[2].substr(trace[2].rfind(' ') + 1));
    EXPECT_EQ(trace[3], "OnPostScenesLoaded frame " + std::to_string(loaded + 1));
    // The loader object is gone, its scene stays, empty; the level's placeholder was removed.
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Loader").isLoaded());
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Loader").rootCount(), 0);
    EXPECT_TRUE(DravEngine::Loader::AppLaunchReport::DidLaunchApp());
    ASSERT_EQ(placeholders.size(), 1u);
    EXPECT_FALSE(placeholders[0]);
}

TEST_F(SceneFlowTest, WithoutTheGuiSceneOnlyTheTargetLoadsAndTheLaunchIsReportedOnce) {
    RegisterScenes([](engine::GameObject&) {});
    h.Launch();
    int reports = 0;
    // Set after the launch but before the first Step, so the report made during the first switch
    // is counted.
    DravEngine::Loader::AppLaunchReport::SetHandler([&reports] { ++reports; });
    h.Step(3);
    h.Step(80);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GameSP");
    EXPECT_EQ(reports, 1);
    trace.clear();
    GameController& controller = GameController::GetInstance();
    // With false as the second argument the interface scene is left out, so the trace, cleared
    // just above, holds only the level's build.
    controller.LoadScene("Game", false);
    h.Step(80);
    EXPECT_EQ(trace, Trace{"build Game"});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    ASSERT_EQ(placeholders.size(), 2u);
    EXPECT_FALSE(placeholders[0]);
    EXPECT_FALSE(placeholders[1]);
    controller.RestartScene(true);
    controller.RestartScene(true);  // counted at the request
    // One LoadScene and two RestartScene calls make 3, though no frame ran between the restarts.
    // The first level keeps its count of 1, and an unknown name answers 0.
    EXPECT_EQ(controller.GetSceneLoadsAmount("Game"), 3);
    EXPECT_EQ(controller.GetSceneLoadsAmount("GameSP"), 1);
    EXPECT_EQ(controller.GetSceneLoadsAmount("Nowhere"), 0);
    h.Step(80);
    // Still 1 after further loads: the launch is reported once per run, not once per scene.
    EXPECT_EQ(reports, 1);
}

TEST_F(SceneFlowTest, TheControllerRaisesTheWorkerMinimumAndSetsTheRunValues) {
    RegisterScenes([](engine::GameObject&) {});
    h.Launch();
    h.engine().prefs().SetString("Nickname", "Rex");
    // Read before GetInstance, which raises the worker count. The Emscripten branch does not use
    // it, hence the attribute.
    [[maybe_unused]] const unsigned before = h.engine().threads().workers().WorkerCount();
    GameController& controller = GameController::GetInstance();
#ifdef __EMSCRIPTEN__
    const unsigned raised = 1;  // the page keeps its one thread
#else
    // The minimum is a floor, not a fixed size: 2 workers become 4, while 8 stay 8.
    const unsigned raised = std::max(before, 4u);
#endif
    EXPECT_EQ(h.engine().threads().workers().WorkerCount(), raised);
    EXPECT_EQ(controller.Nickname(), "Rex");
    EXPECT_EQ(controller.GUISceneName(), "Mobile-UI");
    EXPECT_EQ(controller.GameConfiguration().LoaderSceneName(), "Loader");
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(engine::Application::runInBackground());
    h.engine().threads().workers().RaiseWorkerCount(1);  // never lowers
    EXPECT_EQ(h.engine().threads().workers().WorkerCount(), raised);
}

}  // namespace
}  // namespace Vornak::testing
