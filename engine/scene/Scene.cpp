/*
 * Answers questions about a scene by looking its handle up afresh in the running engine on each
 * call, so a Scene value holds no pointer that could dangle. When there is no engine or the handle
 * is unknown, the methods fall back to neutral answers: false, an empty name, -1, 0 or an empty
 * list.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneSystem.h"

#include <algorithm>

namespace engine {
namespace {

const SceneData* Data(int handle) {
    const Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->scenes().Find(handle) : nullptr;
}

}  // namespace

bool Scene::IsValid() const { return Data(handle_) != nullptr; }

// The reference points into the scene's own data, so copy the name if it must outlive the scene.
const std::string& Scene::name() const {
    static const std::string none;
    const SceneData* data = Data(handle_);
    return data != nullptr ? data->name : none;
}

int Scene::buildIndex() const {
    const SceneData* data = Data(handle_);
    return data != nullptr ? data->buildIndex : -1;
}

bool Scene::isLoaded() const {
    const SceneData* data = Data(handle_);
    return data != nullptr && data->isLoaded;
}

int Scene::rootCount() const {
    const SceneData* data = Data(handle_);
    if (data == nullptr) return 0;
    // Roots destroyed in the current destruction pass wait in the list for its sweep.
    return static_cast<int>(
        std::count_if(data->roots.begin(), data->roots.end(), [](const auto& root) { return root->alive(); }));
}

// The pointers are borrowed: the scene keeps ownership of the roots.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (const SceneData* data = Data(handle_)) {
        roots.reserve(data->roots.size());
        for (const auto& root : data->roots) {
            if (root->alive()) roots.push_back(root.get());
        }
    }
    return roots;
}

}  // namespace engine
