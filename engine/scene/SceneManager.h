#pragma once
// The engine's static scene operations (see SceneSystem for the order of
// the reports).

#include "base/Event.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string_view>

namespace engine {

class GameObject;

class SceneManager {
public:
    // Loads at the start of the next frame.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Done at the start of the next frame; nullptr (and an error in the log)
    // for a scene that is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr (and an error in the log) for a scene that is not loaded, or the last one.
    // The options are accepted as the engine's; scenes built in code hold no
    // embedded assets, so UnloadAllEmbeddedSceneObjects frees nothing more.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene,
                                                            UnloadSceneOptions options = UnloadSceneOptions::None);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name,
                                                            UnloadSceneOptions options = UnloadSceneOptions::None);

    static Scene GetActiveScene();
    // Throws base::ArgumentException for a scene that is not loaded.
    static bool SetActiveScene(Scene scene);
    // The loaded scenes in load order (the kept-objects scene is not among them).
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int sceneCountInBuildSettings();
    // A root object into another loaded scene.
    static void MoveGameObjectToScene(GameObject& root, Scene scene);

    static base::Event<Scene, LoadSceneMode>& sceneLoaded();
    static base::Event<Scene>& sceneUnloaded();
    // (previous active scene, new active scene)
    static base::Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
