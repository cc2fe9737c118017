/*
 * Exercises the singleton bases for components and assets, the spawning of templates and the
 * tracked loading of scenes, all inside a headless engine. Components register themselves when
 * placed or enabled, and the tests then ask the type's static Current who won. Destruction takes
 * effect at the end of a frame, so h.Step() must come before a check that something is gone.
 * Current instances outlive a single test body's view of them, which is why the component cases
 * each use a type of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/components/Asset.h"
#include "core/components/AssetSingleton.h"
#include "core/components/Qomponent.h"
#include "core/components/QomponentSingleton.h"
#include "core/components/SceneLord.h"
#include "core/log/Qonsole.h"
#include "core/scene/ActiveScene.h"
#include "engine/log/LogType.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

// One type per case: the current instance of a type is process-wide.
class Solo : public QomponentSingleton<Solo> {};
class Firm : public QomponentSingleton<Firm> {};
// The flag is set in the constructor so that it already holds when the instance registers. It is
// the current instance's flag that lets a newcomer take over.
class Swappable : public QomponentSingleton<Swappable> {
public:
    Swappable() { m_IsReplaceable = true; }
};
class Sleepy : public QomponentSingleton<Sleepy> {};
class Lazy : public QomponentSingleton<Lazy> {
public:
    Lazy() { m_OnFirstInitialized.SetEnabled(true); }  // defaults: no host, so it cannot be tried
};
// Records what Current() answers while the event runs. The field starts as true, so a false
// afterwards proves that the listener ran and found no current instance.
class Eager : public QomponentSingleton<Eager> {
public:
    Eager() {
        m_OnFirstInitialized.SetEnabled(true);
        m_OnFirstInitialized.m_Delay = TimeInterval::Zero;
        m_OnFirstInitialized.AddListener([this] {
            ++runs;
            currentWhenRun = static_cast<bool>(Current());
        });
    }
    int runs = 0;
    bool currentWhenRun = true;
};
// Its event waits three frames in the global context, so the instance can be destroyed while the
// event is pending. The counter is static because it is read after the instance has gone.
class Doomed : public QomponentSingleton<Doomed> {
public:
    Doomed() {
        m_OnFirstInitialized.SetEnabled(true);
        m_OnFirstInitialized.m_RunInGlobalContext = true;
        m_OnFirstInitialized.m_Delay = TimeInterval::OfFrames(3);
        m_OnFirstInitialized.AddListener([] { ++s_Runs; });
    }
    static inline int s_Runs = 0;
};

class Config : public AssetSingleton<Config> {};
class SwapConfig : public AssetSingleton<SwapConfig> {
public:
    SwapConfig() { m_IsReplaceable = true; }
};

// Resets the static quitting state and registers the scene listener before launch, so both are in
// place when the first scene starts. Two steps then let the launch settle before a test body runs.
class SingletonsTest : public ::testing::Test {
protected:
    SingletonsTest() {
        ActiveScene::SetQuitting(false);
        h.AddScene("Start");
        ActiveScene::RegisterActiveSceneListener();
        h.Launch();
        h.Step(2);
    }
    template <class T>
    static T& Place(const std::string& name = "placed") {
        return engine::GameObject::Create(name).AddComponent<T>();
    }
    template <class T>
    static size_t Count() {
        return engine::Object::FindObjectsOfType<T>(true).size();
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(SingletonsTest, GuaranteeMakesANamedInstanceOnce) {
    engine::Ref<Solo> made;
    ASSERT_TRUE(Solo::TryGuarantee(made));
    EXPECT_EQ(made->gameObject().name(), "[Solo]");
    EXPECT_EQ(Solo::Current().get(), made.get());
    EXPECT_TRUE(Solo::IsActive());
    // A second guarantee succeeds too, but hands back the existing instance instead of making
    // another.
    engine::Ref<Solo> again;
    EXPECT_TRUE(Solo::TryGuarantee(again));
    EXPECT_EQ(again.get(), made.get());
    EXPECT_EQ(Count<Solo>(), 1u);
}

TEST_F(SingletonsTest, ASecondInstanceGoesUnlessTheCurrentIsReplaceable) {
    Firm& first = Place<Firm>();
    engine::Ref<Firm> refused;
    EXPECT_FALSE(Firm::TryCreate(refused));
    EXPECT_FALSE(refused.isSet());
    EXPECT_EQ(Count<Firm>(), 1u);  // no object made
    // Place bypasses TryCreate, so here a second object really comes into being. It has to remove
    // itself, which shows only after the step.
    Place<Firm>("second");
    h.Step();
    EXPECT_EQ(Count<Firm>(), 1u);
    EXPECT_EQ(Firm::Current().get(), &first);

    // Held through a Ref because the object is about to be destroyed: the Ref turns false then,
    // where a plain reference would dangle.
    const engine::Ref<Swappable> old(Place<Swappable>());
    Swappable& newcomer = Place<Swappable>("newcomer");
    EXPECT_EQ(Swappable::Current().get(), &newcomer);
    EXPECT_TRUE(old);  // removed at the end of the frame
    h.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(Swappable::Current().get(), &newcomer);
}

TEST_F(SingletonsTest, ADisabledCurrentInstance) {
    Sleepy& sleepy = Place<Sleepy>();
    sleepy.SetEnabled(false);
    EXPECT_FALSE(Sleepy::IsActive());
    EXPECT_FALSE(Sleepy::Current());
    engine::Scene scene;
    // A failed call still fills its output: it falls back to the active scene, so a caller that
    // ignores the result gets a usable scene.
    EXPECT_FALSE(Sleepy::TryGetScene(scene));
    EXPECT_EQ(scene, engine::SceneManager::GetActiveScene());

    sleepy.SetEnabled(true);  // registers again
    EXPECT_EQ(Sleepy::Current().get(), &sleepy);
    // With this set, disabling no longer withdraws the instance: Current, IsActive and TryGetScene
    // keep answering as if it were enabled.
    sleepy.IsValidWhileDisabled(true);
    sleepy.SetEnabled(false);
    EXPECT_EQ(Sleepy::Current().get(), &sleepy);
    EXPECT_TRUE(Sleepy::IsActive());
    EXPECT_TRUE(Sleepy::TryGetScene(scene));
    EXPECT_EQ(scene, sleepy.gameObject().scene());
}

TEST_F(SingletonsTest, TheFirstInitialisedEvent) {
    // Enabled with its defaults it cannot be tried: the instance never registers.
    Place<Lazy>();
    EXPECT_FALSE(Lazy::Current());

    // With no delay it runs inside the registration, before the instance is current, and once only.
    Eager& eager = Place<Eager>();
    EXPECT_EQ(eager.runs, 1);
    EXPECT_FALSE(eager.currentWhenRun);
    EXPECT_EQ(Eager::Current().get(), &eager);
    // Disabling and enabling registers the instance a second time, but the event belongs to the
    // first registration and stays at one run.
    eager.SetEnabled(false);
    eager.SetEnabled(true);
    EXPECT_EQ(eager.runs, 1);
    EXPECT_EQ(Eager::Current().get(), &eager);

    // Pending when its instance is destroyed: cancelled.
    Doomed::s_Runs = 0;
    Doomed& doomed = Place<Doomed>();
    EXPECT_EQ(Doomed::Current().get(), &doomed);
    engine::Object::Destroy(&doomed.gameObject());
    // Five steps outlast the three-frame delay, so an event that was not cancelled would have
    // raised the counter by now.
    h.Step(5);
    EXPECT_FALSE(Doomed::Current());
    EXPECT_EQ(Doomed::s_Runs, 0);
}

TEST_F(SingletonsTest, AssetSingletons) {
    engine::Ref<Config> made;
    ASSERT_TRUE(Asset::TryCreate(made, ""));
    EXPECT_EQ(made->name(), "Config");
    EXPECT_EQ(Config::Current().get(), made.get());
    engine::Ref<Config> named;
    // TryCreate reports success because an asset was made, even though it loses to the current
    // one. A caller must not take true to mean that its asset became current.
    EXPECT_TRUE(Asset::TryCreate(named, "Settings/Other"));
    EXPECT_EQ(named->name(), "Settings/Other");
    EXPECT_EQ(Config::Current().get(), made.get());  // the newcomer destroys itself
    h.Step();
    EXPECT_FALSE(named);
    engine::Ref<Config> guaranteed;
    EXPECT_TRUE(Config::TryGuarantee(guaranteed));
    EXPECT_EQ(guaranteed.get(), made.get());

    engine::Ref<SwapConfig> old;
    ASSERT_TRUE(SwapConfig::TryGuarantee(old));
    engine::Ref<SwapConfig> newer;
    // Here the current asset is replaceable, so the same call makes the newcomer current at once,
    // while the old asset lives until the end of the frame.
    ASSERT_TRUE(Asset::TryCreate(newer));
    EXPECT_EQ(SwapConfig::Current().get(), newer.get());
    h.Step();
    EXPECT_FALSE(old);
    // Removing the current asset leaves the type without one; nothing is promoted or recreated in
    // its place.
    newer->DestroySelf();
    h.Step();
    EXPECT_FALSE(SwapConfig::Current());
    made->IsRequiredOnLaunch(true);  // the running game keeps no preload list
    EXPECT_FALSE(made->IsRequiredOnLaunch());
}

TEST_F(SingletonsTest, SpawningATemplate) {
    engine::Template& original = h.engine().resources().RegisterTemplate(
        "Spinner", [](engine::GameObject& root) { root.transform().SetRotationZ(30.0f); });
    Qomponent& spawner = Place<Qomponent>("spawner");
    spawner.transform().SetPosition({2.0f, 3.0f, 0.0f});
    spawner.transform().SetRotationZ(45.0f);
    // A null template is accepted and spawns nothing; the next call still works.
    spawner.SpawnLocal(nullptr);
    spawner.SpawnLocal(&original);
    const std::vector<engine::Transform*> placed = engine::Object::FindObjectsOfType<engine::Transform>();
    const engine::Transform* copy = nullptr;
    // The clone is picked out by the suffix added to its name. Its rotation is the template's 30
    // degrees on top of the spawner's 45, hence 75, and its position is the spawner's.
    for (const engine::Transform* t : placed) {
        if (t->gameObject().name() == "Spinner(Clone)") copy = t;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->rotationZ(), 75.0f, 1e-3f);
    EXPECT_FLOAT_EQ(copy->position().x, 2.0f);
    EXPECT_FLOAT_EQ(copy->position().y, 3.0f);

    spawner.ToggleSelf();
    spawner.ToggleSelf();
    EXPECT_TRUE(spawner.enabled());
}

// Keeps the build indices that AddScene returns, which is how SceneLord names its scenes. The
// first scene added is the one running when a test begins.
class SceneLordTest : public ::testing::Test {
protected:
    SceneLordTest() {
        start = h.AddScene("Start");
        second = h.AddScene("Second");
        third = h.AddScene("Third");
        h.Launch();
        h.Step();
        qonsole = engine::ScriptableObject::CreateInstance<Qonsole>();
    }
    engine::testing::HeadlessEngine h;
    engine::Ref<Qonsole> qonsole;
    int start = 0, second = 0, third = 0;
};

TEST_F(SceneLordTest, OneTrackedLoadAtATime) {
    SceneLord::LoadScene(second);
    EXPECT_EQ(SceneLord::CurrentLoadAsync(), second);
    SceneLord::LoadScene(second);  // the same: ignored silently
    // Another scene is asked for while the second is still loading, so both calls are refused.
    // Together they leave one warning, not two, and the silent repeat above adds none.
    SceneLord::AddActiveScene(third);
    SceneLord::AddActiveScene(third);
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning).size(), 1u);
    h.Step(2);
    // -1 means that no load is tracked, so the next request will be accepted.
    EXPECT_EQ(SceneLord::CurrentLoadAsync(), -1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    EXPECT_FALSE(engine::SceneManager::GetSceneByBuildIndex(start).isLoaded());  // the previous one unloaded
    EXPECT_FALSE(engine::SceneManager::GetSceneByBuildIndex(third).isLoaded());  // never queued

    // The same call that was refused above now goes through. Unlike LoadScene it adds to what is
    // loaded, so the second scene stays.
    SceneLord::AddActiveScene(third);
    h.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Third");
    EXPECT_TRUE(engine::SceneManager::GetSceneByBuildIndex(second).isLoaded());  // kept
}

}  // namespace
}  // namespace Quellix::Ostrel
