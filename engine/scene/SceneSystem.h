#pragma once
// Scenes built in code. A builder is registered per scene name; its build
// index is its place in the registry. Loading a scene makes a new scene,
// runs its builder (which creates the scene's objects) and then wakes the
// objects.
//
// Order of a single load of S (also the first scene at launch):
//   1. every loaded scene, in load order: its objects are destroyed (OnDisable,
//      OnDestroy), then `sceneUnloaded`;
//   2. S is created and becomes the active scene: `activeSceneChanged(previous, S)`
//      (S is not loaded yet, so S.isLoaded() is false here);
//   3. the builder runs; then Awake and OnEnable of S's objects, in
//      execution order and then creation order;
//   4. S is loaded: `sceneLoaded(S, Single)`.
// An additive load does 3 and 4 (with mode Additive) without unloading, and
// makes S active only when no scene is active. Unloading a scene destroys
// its objects, then reports `sceneUnloaded`; when it was the active scene,
// the first loaded scene becomes active (`activeSceneChanged`).
//
// LoadScene and the asynchronous forms take effect at the start of the next
// frame, in request order; the operation is done then.

#include "base/Event.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class SceneSystem {
public:
    // Creates the scene's objects (GameObject::Create goes into `scene`).
    using Builder = std::function<void(Scene scene)>;

    explicit SceneSystem(Engine& engine);
    ~SceneSystem();
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Returns the build index. A name registered twice throws base::ArgumentException.
    int Register(std::string name, Builder builder);
    int registeredCount() const { return static_cast<int>(registry_.size()); }
    const std::string& RegisteredName(int buildIndex) const;

    SceneData* Find(int handle);
    const SceneData* Find(int handle) const;
    // Where new objects go: the scene being built, else the active scene.
    SceneData* CreationTarget();
    SceneData& keptObjects() { return *keptObjects_; }

    Scene active() const { return Scene(activeHandle_); }
    // Throws base::ArgumentException for a scene that is not loaded. True when it is active afterwards.
    bool SetActive(Scene scene);
    int loadedCount() const { return static_cast<int>(loaded_.size()); }
    Scene LoadedAt(int index) const;
    Scene ByName(std::string_view name) const;
    Scene ByBuildIndex(int buildIndex) const;
    // The loaded scenes in load order, then the kept objects.
    std::vector<SceneData*> SearchOrder();

    // Queued for the next frame. An unknown scene is logged and gives nullptr.
    std::shared_ptr<AsyncOperation> RequestLoad(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestLoad(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestUnload(Scene scene);

    // Loads at once (the first scene at launch).
    void LoadNow(int buildIndex, LoadSceneMode mode);
    // Performs the queued requests (start of the frame).
    void ProcessRequests();
    // Destroys every object of every scene, the kept ones included, with
    // their hooks; reports nothing.
    void UnloadAllForShutdown();
    // Frees everything without hooks (engine teardown).
    void Clear();

    base::Event<Scene, LoadSceneMode> sceneLoaded;
    base::Event<Scene> sceneUnloaded;
    base::Event<Scene, Scene> activeSceneChanged;

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    struct Request {
        enum class Kind { Load, Unload } kind;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        int handle = 0;
        std::shared_ptr<SceneOperation> operation;
    };

    int IndexOf(std::string_view name) const;
    void Load(int buildIndex, LoadSceneMode mode);
    void Unload(SceneData& scene, bool chooseNewActive);
    void DestroyRoots(SceneData& scene);
    void ChangeActive(int handle);

    Engine& engine_;
    std::vector<Entry> registry_;
    std::vector<std::unique_ptr<SceneData>> loaded_;
    std::unique_ptr<SceneData> keptObjects_;
    std::vector<Request> requests_;
    SceneData* building_ = nullptr;
    // The scene whose unload is being reported: still found by its handle.
    SceneData* unloading_ = nullptr;
    int activeHandle_ = 0;
    int nextHandle_ = 1;
};

}  // namespace engine
