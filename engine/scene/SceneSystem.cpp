/*
 * Keeps the registered scene builders, the loaded scenes and the queue of load and unload
 * requests. A request is checked when it is made and checked or run again in ProcessRequests,
 * which hands it to Load or Unload and then completes its operation. Load lists the new scene, may
 * make it active, runs its builder and reports it loaded; Unload destroys the roots, takes the
 * scene off the list and reports it. Handlers and builders can call back in here, so the state is
 * updated before each report.
 */
#include "engine/scene/SceneSystem.h"

#include "base/Exceptions.h"
#include "engine/log/InvokeLogged.h"
#include "engine/log/LogService.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <utility>

namespace engine {

// The kept-objects scene takes the first handle and counts as loaded from the start, but lives
// outside loaded_, so counts, name lookups and unloads of the loaded list pass it by.
SceneSystem::SceneSystem(Engine& engine) : engine_(engine), keptObjects_(std::make_unique<SceneData>()) {
    keptObjects_->handle = nextHandle_++;
    keptObjects_->name = Scene::kKeptObjectsName;
    keptObjects_->isLoaded = true;
    keptObjects_->keepsObjects = true;
}

SceneSystem::~SceneSystem() = default;

// The build index is the position in the registry: the first scene registered gets 0, the next 1.
// Names must be unique because RequestLoad finds scenes by them.
int SceneSystem::Register(std::string name, Builder builder) {
    if (IndexOf(name) >= 0) {
        throw base::ArgumentException("A scene named '" + name + "' is already registered.", "name");
    }
    registry_.push_back(Entry{std::move(name), std::move(builder)});
    return static_cast<int>(registry_.size()) - 1;
}

const std::string& SceneSystem::RegisteredName(int buildIndex) const {
    return registry_.at(static_cast<std::size_t>(buildIndex)).name;
}

int SceneSystem::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        if (registry_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

SceneData* SceneSystem::Find(int handle) { return const_cast<SceneData*>(std::as_const(*this).Find(handle)); }

const SceneData* SceneSystem::Find(int handle) const {
    if (handle == 0) return nullptr;
    if (keptObjects_->handle == handle) return keptObjects_.get();
    for (const auto& scene : loaded_) {
        if (scene->handle == handle) return scene.get();
    }
    // A scene being reported as unloaded has already left loaded_; this lets sceneUnloaded
    // handlers still read its name and build index.
    if (unloading_ != nullptr && unloading_->handle == handle) return unloading_;
    return nullptr;
}

// While a builder runs, new objects go to the scene being built, even if it was loaded additively
// and another scene is active. The result is null when nothing is building and no scene is active.
SceneData* SceneSystem::CreationTarget() { return building_ != nullptr ? building_ : Find(activeHandle_); }

bool SceneSystem::SetActive(Scene scene) {
    const SceneData* data = Find(scene.handle());
    if (data == nullptr || data->keepsObjects || data == unloading_) {
        throw base::ArgumentException(
            "SceneManager.SetActiveScene failed; scene is not loaded and therefore cannot be set active", "scene");
    }
    if (!data->isLoaded) {
        throw base::ArgumentException("SceneManager.SetActiveScene failed; scene '" + data->name +
                                          "' is not loaded and therefore cannot be set active",
                                      "scene");
    }
    // Choosing the scene that is already active raises no event.
    if (activeHandle_ != data->handle) {
        const ObjectSystem::Operation operation(engine_.objects());
        ChangeActive(data->handle);
    }
    // A handler of activeSceneChanged may have picked yet another scene, in which case this
    // returns false.
    return activeHandle_ == data->handle;
}

Scene SceneSystem::LoadedAt(int index) const {
    if (index < 0 || index >= loadedCount()) {
        throw base::ArgumentOutOfRangeException("index", "The scene index is out of range.");
    }
    return Scene(loaded_[static_cast<std::size_t>(index)]->handle);
}

Scene SceneSystem::ByName(std::string_view name) const {
    for (const auto& scene : loaded_) {
        if (scene->name == name) return Scene(scene->handle);
    }
    return {};
}

Scene SceneSystem::ByBuildIndex(int buildIndex) const {
    for (const auto& scene : loaded_) {
        if (scene->buildIndex == buildIndex) return Scene(scene->handle);
    }
    return {};
}

std::vector<SceneData*> SceneSystem::SearchOrder() {
    std::vector<SceneData*> order;
    order.reserve(loaded_.size() + 1);
    for (const auto& scene : loaded_) order.push_back(scene.get());
    order.push_back(keptObjects_.get());
    return order;
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestLoad(std::string_view name, LoadSceneMode mode) {
    const int index = IndexOf(name);
    if (index < 0) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Scene '" + std::string(name) +
                                "' couldn't be loaded because it has not been added to the build "
                                "settings or the AssetBundle has not been loaded.");
        return nullptr;
    }
    return RequestLoad(index, mode);
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestLoad(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= registeredCount()) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Cannot load scene: Invalid scene name (empty string) and invalid build index " +
                                std::to_string(buildIndex));
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    requests_.push_back(Request{Request::Kind::Load, buildIndex, mode, 0, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestUnload(Scene scene) {
    const SceneData* data = Find(scene.handle());
    if (data == nullptr || data->keepsObjects || !data->isLoaded) {
        engine_.log().Write(LogType::Error, LogOption::None, "Scene to unload is invalid");
        return nullptr;
    }
    // Unloads already queued count as done, so the queue cannot empty the list. With two scenes
    // loaded and one unload pending, staying is 1 and a second unload is refused. Queued loads are
    // not counted in.
    std::size_t staying = loaded_.size();
    for (const Request& r : requests_) {
        if (r.kind == Request::Kind::Unload) --staying;
    }
    if (staying <= 1) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Unloading the last loaded scene " + data->name + " is not supported.");
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    requests_.push_back(Request{Request::Kind::Unload, -1, LoadSceneMode::Single, data->handle, operation});
    return operation;
}

// Loads at once instead of queueing, and throws on a bad index where RequestLoad logs and returns
// nullptr.
void SceneSystem::LoadNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= registeredCount()) {
        throw base::ArgumentOutOfRangeException("buildIndex", "No scene is registered with this build index.");
    }
    const ObjectSystem::Operation operation(engine_.objects());
    Load(buildIndex, mode);
}

void SceneSystem::ProcessRequests() {
    if (requests_.empty()) return;
    const ObjectSystem::Operation operation(engine_.objects());
    // The queue is taken whole, so requests made by builders or handlers during this pass wait for
    // the next one.
    std::vector<Request> requests = std::exchange(requests_, {});
    for (Request& request : requests) {
        if (request.kind == Request::Kind::Load) {
            // The unload is checked again because earlier requests in the batch may have changed
            // the list: after a Single load, a scene queued for unloading is already gone, and its
            // request is skipped.
            Load(request.buildIndex, request.mode);
        } else if (SceneData* scene = Find(request.handle);
                   scene != nullptr && scene->isLoaded && !scene->keepsObjects && loaded_.size() > 1) {
            Unload(*scene, true);
        }
        // Completed even if the unload was skipped, so that a routine waiting on it can go on.
        request.operation->Complete();
    }
}

void SceneSystem::Load(int buildIndex, LoadSceneMode mode) {
    // Read before the unloads below, which reset the active handle to 0.
    const Scene previous = active();
    if (mode == LoadSceneMode::Single) {
        while (!loaded_.empty()) Unload(*loaded_.front(), false);
    }
    auto created = std::make_unique<SceneData>();
    created->handle = nextHandle_++;
    created->name = registry_[static_cast<std::size_t>(buildIndex)].name;
    created->buildIndex = buildIndex;
    SceneData& scene = *created;
    loaded_.push_back(std::move(created));
    // An additive scene becomes active only when no other is. This happens before the builder
    // runs, so activeSceneChanged handlers see the new scene with isLoaded still false.
    if (mode == LoadSceneMode::Single || activeHandle_ == 0) {
        activeHandle_ = scene.handle;
        InvokeLogged(engine_.log(), activeSceneChanged, previous, Scene(scene.handle));
    }
    {
        const ObjectSystem::BuildScope build(engine_.objects());
        // The outer value is put back afterwards, so a builder that loads another scene with
        // LoadNow continues in its own scene.
        SceneData* const outer = std::exchange(building_, &scene);
        try {
            const Builder& builder = registry_[static_cast<std::size_t>(buildIndex)].builder;
            if (builder) builder(Scene(scene.handle));
        } catch (...) {
            // A builder that throws does not undo the load: what it made so far stays, and the
            // scene is still marked and reported as loaded.
            engine_.log().WriteException(std::current_exception());
        }
        building_ = outer;
    }
    scene.isLoaded = true;
    InvokeLogged(engine_.log(), sceneLoaded, Scene(scene.handle), mode);
}

void SceneSystem::DestroyRoots(SceneData& scene) { engine_.objects().DestroyRoots(scene); }

// Load passes false for chooseNewActive because it activates the new scene itself; picking one of
// the scenes about to go would raise needless events.
void SceneSystem::Unload(SceneData& scene, bool chooseNewActive) {
    // Cleared first, so code run by the destruction finds the scene no longer loaded and
    // RequestUnload refuses it.
    scene.isLoaded = false;
    DestroyRoots(scene);
    const auto it = std::find_if(loaded_.begin(), loaded_.end(), [&scene](const auto& s) { return s.get() == &scene; });
    // Ownership moves to this local, which keeps the data alive through the reports below until
    // the function returns.
    std::unique_ptr<SceneData> gone = std::move(*it);
    loaded_.erase(it);
    const bool wasActive = activeHandle_ == gone->handle;
    if (wasActive) activeHandle_ = 0;
    SceneData* const outer = std::exchange(unloading_, gone.get());
    InvokeLogged(engine_.log(), sceneUnloaded, Scene(gone->handle));
    unloading_ = outer;
    // Objects made in the scene during its report go with it.
    DestroyRoots(*gone);
    // A sceneUnloaded handler may already have set an active scene, and that choice stands.
    // Otherwise the earliest loaded one takes over: with A, B and C loaded and A unloaded while
    // active, B becomes active.
    if (wasActive && chooseNewActive && !loaded_.empty() && activeHandle_ == 0) {
        activeHandle_ = loaded_.front()->handle;
        // By now the old scene no longer resolves, so handlers get a previous scene whose name
        // reads empty, unlike in sceneUnloaded.
        InvokeLogged(engine_.log(), activeSceneChanged, Scene(gone->handle), Scene(activeHandle_));
    }
}

void SceneSystem::ChangeActive(int handle) {
    const Scene previous = active();
    activeHandle_ = handle;
    InvokeLogged(engine_.log(), activeSceneChanged, previous, Scene(handle));
}

// All scenes are marked as not loaded before any root is destroyed, so destruction code in one
// scene does not find another still loaded. Kept objects go last, and no scene events are raised.
// Requests queued meanwhile are dropped.
void SceneSystem::UnloadAllForShutdown() {
    const ObjectSystem::Operation operation(engine_.objects());
    for (const auto& scene : loaded_) scene->isLoaded = false;
    for (const auto& scene : loaded_) DestroyRoots(*scene);
    DestroyRoots(*keptObjects_);
    requests_.clear();
}

// Releases the scene data itself, which UnloadAllForShutdown leaves listed. The kept-objects scene
// loses its roots but remains, so its handle still resolves.
void SceneSystem::Clear() {
    requests_.clear();
    loaded_.clear();
    keptObjects_->roots.clear();
    activeHandle_ = 0;
}

}  // namespace engine
