// Scene loads and their reports in the engine's order: the first scene,
// single and additive loads, activation, unloading, kept objects, quitting.

#include "engine/application/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Trace;

// Records the life hooks only.
class Life : public Component {
public:
    Life(Trace& trace, std::string label) : trace_(trace), label_(std::move(label)) {}

protected:
    void Awake() override { trace_.Add(label_ + ".Awake"); }
    void OnEnable() override { trace_.Add(label_ + ".OnEnable"); }
    void OnDisable() override { trace_.Add(label_ + ".OnDisable"); }
    void OnDestroy() override { trace_.Add(label_ + ".OnDestroy"); }

private:
    Trace& trace_;
    std::string label_;
};

// A scene that is missing or already gone reads as an empty name, so the trace shows "(none)" in
// its place, as in "activeSceneChanged (none) -> Boot (loading)".
std::string Name(Scene scene) { return scene.name().empty() ? "(none)" : scene.name(); }

// Registers three scenes whose build indices follow the order of the AddScene calls: Boot 0, Game
// 1, UI 2. Each builder runs anew on every load of its scene, and the event handlers write to the
// same trace as the components, so hooks and events can be compared in one list.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        h.AddScene("Boot", [this](Scene) {
            GameObject::Create("boot").AddComponent<Life>(trace, "boot");
            GameObject& kept = GameObject::Create("kept");
            kept.AddComponent<Life>(trace, "kept");
            // Moves the object out of Boot while Boot is still being built, which leaves "boot" as
            // the scene's one root and lets "kept" outlive the next single load.
            Object::DontDestroyOnLoad(&kept);
        });
        h.AddScene("Game", [this](Scene) {
            GameObject::Create("game").AddComponent<Life>(trace, "game");
            GameObject::Create("second");
        });
        h.AddScene("UI", [this](Scene) { GameObject::Create("ui").AddComponent<Life>(trace, "ui"); });
        SceneManager::activeSceneChanged().Add([this](Scene previous, Scene next) {
            // The suffix tells whether the next scene had finished loading when the event came: a
            // load makes its scene active before its objects wake, while SetActiveScene switches
            // to one that is already loaded.
            trace.Add("activeSceneChanged " + Name(previous) + " -> " + Name(next) +
                      (next.isLoaded() ? "" : " (loading)"));
        });
        SceneManager::sceneLoaded().Add([this](Scene scene, LoadSceneMode mode) {
            trace.Add("sceneLoaded " + Name(scene) + (mode == LoadSceneMode::Single ? " Single" : " Additive"));
        });
        SceneManager::sceneUnloaded().Add([this](Scene scene) { trace.Add("sceneUnloaded " + Name(scene)); });
        Application::quitting().Add([this] { trace.Add("quitting"); });
    }

    // Declared before the engine so that it is destroyed after it: the components' OnDisable and
    // OnDestroy still write here while the engine goes down.
    Trace trace;
    HeadlessEngine h;
};

TEST_F(SceneTest, ReportsComeInTheEngineOrder) {
    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> trace;
    };
    // The steps run on one engine and each starts from the state the one before it left, so they
    // can't be reordered or run alone. "activation", for instance, needs the UI scene of the
    // additive load.
    const std::vector<Step> steps = {
        {"the first scene",
         [this] { h.Launch(); },
         {"activeSceneChanged (none) -> Boot (loading)", "boot.Awake", "boot.OnEnable", "kept.Awake", "kept.OnEnable",
          "sceneLoaded Boot Single"}},
        {"a single load (next frame)",
         [this] {
             SceneManager::LoadScene("Game");
             // LoadScene just files the request; Boot's objects and the trace stay untouched until
             // the frame that follows.
             EXPECT_TRUE(trace.entries().empty()) << "nothing happens before the next frame";
             h.Step();
         },
         {"boot.OnDisable", "boot.OnDestroy", "sceneUnloaded Boot", "activeSceneChanged (none) -> Game (loading)",
          "game.Awake", "game.OnEnable", "sceneLoaded Game Single"}},
        {"an additive load",
         [this] {
             // An additive load leaves Game active, so no activeSceneChanged is expected here, in
             // contrast to the single load above.
             SceneManager::LoadSceneAsync("UI", LoadSceneMode::Additive);
             h.Step();
         },
         {"ui.Awake", "ui.OnEnable", "sceneLoaded UI Additive"}},
        {"activation",
         [] { SceneManager::SetActiveScene(SceneManager::GetSceneByName("UI")); },
         {"activeSceneChanged Game -> UI"}},
        {"activating the active scene again",
         [] { SceneManager::SetActiveScene(SceneManager::GetSceneByName("UI")); },
         {}},
        {"unloading the active scene",
         [this] {
             // UI is the active scene at this point, so its unloading also has to hand the active
             // role back to Game, after sceneUnloaded is reported.
             SceneManager::UnloadSceneAsync("UI");
             h.Step();
         },
         // The unloaded scene is gone by then: its name reads empty.
         {"ui.OnDisable", "ui.OnDestroy", "sceneUnloaded UI", "activeSceneChanged (none) -> Game"}},
        {"quitting",
         [this] { h.engine().Shutdown(); },
         {"quitting", "game.OnDisable", "game.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}},
    };
    for (const Step& step : steps) {
        step.action();
        // Take empties the trace as it returns it, so a step is compared with its own entries
        // alone. An entry that comes too late would show up in the next step.
        EXPECT_EQ(trace.Take(), step.trace) << step.what;
    }
}

TEST_F(SceneTest, KeptObjectsSurviveASingleLoadAndSceneObjectsGo) {
    h.Launch();
    const std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u) << "the kept object left the scene";
    // A Ref turns false once its object is destroyed, so it can still be asked after the load,
    // when the raw pointers in roots no longer may be used.
    const Ref<GameObject> boot = roots[0];
    EXPECT_EQ(boot->name(), "boot");

    SceneManager::LoadScene("Game");
    h.Step();
    EXPECT_FALSE(boot) << "a scene object goes with its scene";
    const GameObject* survivor = nullptr;
    // The kept object is no root of the active scene, so it has to be looked up by name among the
    // objects of all scenes.
    Object::VisitSceneObjects(true, [&survivor](GameObject& object) {
        if (object.name() == "kept") survivor = &object;
        return true;
    });
    ASSERT_NE(survivor, nullptr);
    EXPECT_EQ(survivor->scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(survivor->scene().IsValid());
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the kept objects' scene is not among the loaded scenes";
}

TEST_F(SceneTest, LoadedScenesListInLoadOrderWithTheirRootsInCreationOrder) {
    h.Launch();
    SceneManager::LoadScene("Game");
    h.Step();
    SceneManager::LoadScene("UI", LoadSceneMode::Additive);
    // Both additive requests are filed before one frame and are carried out in it, in the order of
    // the calls. Game is thereby loaded a second time beside the first.
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    h.Step();
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    std::vector<std::string> listed;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        const Scene scene = SceneManager::GetSceneAt(i);
        // Builds entries such as "Game#1: game second": scene name, build index, then the roots in
        // the order the builder created them.
        std::string entry = scene.name() + "#" + std::to_string(scene.buildIndex()) + ":";
        for (const GameObject* root : scene.GetRootGameObjects()) entry += " " + root->name();
        listed.push_back(entry);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Game#1: game second", "UI#2: ui", "Game#1: game second"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneAt(0));
    // Name and build index are equal for these two, so equality of scenes must rest on the single
    // load and not on either of them.
    EXPECT_NE(SceneManager::GetSceneAt(0), SceneManager::GetSceneAt(2)) << "two loads are two scenes";
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(SceneTest, InvalidRequestsAreLoggedOrRefused) {
    h.Launch();
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // The scene of the kept objects exists by now but doesn't count as a loaded one, so Boot is
    // still the last and the request gives null.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Boot"), nullptr) << "the last loaded scene stays";
    EXPECT_EQ(h.LoggedMessages(LogType::Error),
              (std::vector<std::string>{"Scene 'Nowhere' couldn't be loaded because it has not been added to "
                                        "the build settings or the AssetBundle has not been loaded.",
                                        "Unloading the last loaded scene Boot is not supported."}));
    // Keeps the handle across the load to see it go stale: it then reads as invalid with an empty
    // name, and activating it throws, where the bad requests above were logged.
    const Scene boot = SceneManager::GetActiveScene();
    SceneManager::LoadScene("Game");
    h.Step();
    EXPECT_FALSE(boot.IsValid());
    EXPECT_EQ(boot.name(), "");
    EXPECT_THROW(SceneManager::SetActiveScene(boot), base::ArgumentException);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Runs an action in its OnDestroy.
class OnDestroyAction : public Component {
public:
    // The action must not be empty: OnDestroy calls it without a check, and an empty std::function
    // throws when called.
    explicit OnDestroyAction(std::function<void()> action) : action_(std::move(action)) {}

protected:
    void OnDestroy() override { action_(); }

private:
    std::function<void()> action_;
};

TEST(SceneTeardownTest, HooksThatDestroyAndCreateDuringAnUnloadLeaveNothingBehind) {
    Trace trace;
    // Like the trace, it is captured by reference in the scene's builder, so it stands before the
    // engine and outlives it.
    Ref<GameObject> bRef;
    HeadlessEngine h;
    h.AddScene("Game", [&trace, &bRef](Scene) {
        GameObject& a = GameObject::Create("a");
        GameObject& b = GameObject::Create("b");
        bRef = b;
        // A child of b, so it is due to go together with b. The hook of a, the first root, takes
        // it away earlier, and b's own teardown must then not visit it again.
        GameObject& bChild = GameObject::Create("bChild", &b.transform());
        bChild.AddComponent<Life>(trace, "bChild");
        b.AddComponent<Life>(trace, "b");
        // The capture refers to the object itself and not to the builder's local name, so it is
        // still good when the hook runs long after the builder has returned.
        a.AddComponent<OnDestroyAction>([&trace, &bChild] {
            trace.Add("a.OnDestroy");
            // Destroys at once, within the hook, which puts bChild's two entries directly behind
            // "a.OnDestroy" and ahead of b's.
            Object::DestroyImmediate(&bChild);
            // Created while its scene is being unloaded: it wakes right here, joins the end of the
            // roots and is destroyed after c.
            GameObject::Create("late").AddComponent<Life>(trace, "late");
        });
        GameObject::Create("c").AddComponent<Life>(trace, "c");
    });
    h.AddScene("Next");
    h.Launch();
    // Drops the Awake and OnEnable entries of the launch, so the expected list starts with the
    // unload.
    trace.Clear();
    SceneManager::LoadScene("Next");
    h.Step();
    EXPECT_EQ(trace.Take(),
              (std::vector<std::string>{"a.OnDestroy", "bChild.OnDisable", "bChild.OnDestroy", "late.Awake",
                                        "late.OnEnable", "b.OnDisable", "b.OnDestroy", "c.OnDisable", "c.OnDestroy",
                                        "late.OnDisable", "late.OnDestroy"}))
        << "each root once, in order, with what the hooks made at the end";
    EXPECT_FALSE(bRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    // Next has no builder, so a root found here could only be something that slipped out of the
    // unloading scene, such as "late".
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A service of a later layer, and a component that holds on to it until its destructor.
struct World {
    explicit World(Trace& trace) : trace(trace) {}
    ~World() { trace.Add("world released"); }
    Trace& trace;
    int bodies = 0;
};

class Body : public Component {
public:
    explicit Body(World& world) : world_(world) { ++world_.bodies; }
    // Uses the World in its destructor and not just in OnDestroy, so the service has to live until
    // the component's memory is released.
    ~Body() override {
        --world_.bodies;
        world_.trace.Add("body released, " + std::to_string(world_.bodies) + " left");
    }

protected:
    void OnDestroy() override { world_.trace.Add("body.OnDestroy"); }

private:
    World& world_;
};

TEST(EngineTeardownTest, ServicesOfLaterLayersOutliveTheObjectsThatHoldThem) {
    Trace trace;
    {
        // The inner block ends the engine before the trace is read, so the entries of its teardown
        // are complete.
        HeadlessEngine h;
        World& world = h.engine().AddService(std::make_unique<World>(trace));
        h.AddScene("Game", [&world](Scene) { GameObject::Create("ball").AddComponent<Body>(world); });
        h.Launch();
        h.Step();
    }
    // One body raises the count to 1 and its destructor brings it back to 0. Were the services
    // released before the objects, that decrement would touch a World already gone.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"body.OnDestroy", "body released, 0 left", "world released"}));
}

}  // namespace
}  // namespace engine
