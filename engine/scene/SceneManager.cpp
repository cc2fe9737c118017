/*
 * Forwards the static scene calls to the scene system of the current engine, so they throw when no
 * engine exists. Loads and unloads are only queued here; the scene system carries them out when it
 * processes its requests.
 */
#include "engine/scene/SceneManager.h"

#include "base/Exceptions.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"

namespace engine {
namespace {

SceneSystem& Scenes() { return Engine::Current().scenes(); }

}  // namespace

// The returned operation is dropped, but the queued request holds its own share, so the load still
// goes ahead.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { Scenes().RequestLoad(name, mode); }
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { Scenes().RequestLoad(buildIndex, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Scenes().RequestLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Scenes().RequestLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene, UnloadSceneOptions /*options*/) {
    return Scenes().RequestUnload(scene);
}

// An unknown name yields the scene with handle 0, which RequestUnload refuses with a logged error
// and nullptr. If several loaded scenes share the name, the first loaded is taken.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name, UnloadSceneOptions /*options*/) {
    return Scenes().RequestUnload(Scenes().ByName(name));
}

Scene SceneManager::GetActiveScene() { return Scenes().active(); }
bool SceneManager::SetActiveScene(Scene scene) { return Scenes().SetActive(scene); }
int SceneManager::sceneCount() { return Scenes().loadedCount(); }
Scene SceneManager::GetSceneAt(int index) { return Scenes().LoadedAt(index); }
Scene SceneManager::GetSceneByName(std::string_view name) { return Scenes().ByName(name); }
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) { return Scenes().ByBuildIndex(buildIndex); }
int SceneManager::sceneCountInBuildSettings() { return Scenes().registeredCount(); }

// Find also resolves the kept-objects scene, a scene still being built and one being unloaded, so
// finding data is not enough: the flags rule those out before the object changes owner.
void SceneManager::MoveGameObjectToScene(GameObject& root, Scene scene) {
    SceneData* data = Scenes().Find(scene.handle());
    if (data == nullptr || !data->isLoaded || data->keepsObjects) {
        throw base::ArgumentException("Scene is not loaded.", "scene");
    }
    Engine::Current().objects().MoveToScene(root, *data);
}

base::Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Scenes().sceneLoaded; }
base::Event<Scene>& SceneManager::sceneUnloaded() { return Scenes().sceneUnloaded; }
base::Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Scenes().activeSceneChanged; }

}  // namespace engine
