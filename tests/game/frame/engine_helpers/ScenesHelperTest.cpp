// The search across loaded scenes: load order, roots in order, active
// objects only, kept objects left out.

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/engine_helpers/ScenesHelper.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::ScenesHelper;

// Declared just for this test, so the markers created below are the only possible matches.
class Marker : public engine::Component {};

TEST(ScenesHelperTest, TheFirstActiveOneOfTheSceneLoadedFirstIsFound) {
    engine::testing::HeadlessEngine h;
    Marker* hidden = nullptr;
    Marker* first = nullptr;
    Marker* second = nullptr;
    engine::GameObject* firstRoot = nullptr;
    h.AddScene("Level", [&](engine::Scene) {
        // The inactive marker is created ahead of the active one, so a search that ignored the
        // active state would return it. The active one sits on a child, so looking at the roots
        // alone would miss it.
        engine::GameObject& off = engine::GameObject::Create("off");
        hidden = &off.AddComponent<Marker>();
        off.SetActive(false);
        firstRoot = &engine::GameObject::Create("level");
        first = &engine::GameObject::Create("child", &firstRoot->transform()).AddComponent<Marker>();
    });
    h.AddScene("Gui", [&](engine::Scene) { second = &engine::GameObject::Create("gui").AddComponent<Marker>(); });
    h.Launch();
    // Additive loading keeps Level open beside Gui, and the count after the step confirms that
    // both are loaded.
    engine::SceneManager::LoadScene("Gui", engine::LoadSceneMode::Additive);
    h.Step();
    ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(ScenesHelper::FindObjectOfTypeInAllScenes<Marker>(), first);
    // Switching off the root also makes its child inactive in the hierarchy, so the search moves
    // on to the second scene.
    firstRoot->SetActive(false);
    EXPECT_EQ(ScenesHelper::FindObjectOfTypeInAllScenes<Marker>(), second);
    engine::Object::DontDestroyOnLoad(&second->gameObject());
    EXPECT_EQ(ScenesHelper::FindObjectOfTypeInAllScenes<Marker>(), nullptr);
    EXPECT_NE(hidden, nullptr);
}

}  // namespace
