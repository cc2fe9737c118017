#include "engine/scene/Scene.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneSystem.h"

namespace engine {
namespace {

const SceneData* Data(int handle) {
    const Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->scenes().Find(handle) : nullptr;
}

}  // namespace

bool Scene::IsValid() const { return Data(handle_) != nullptr; }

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
    return data != nullptr ? static_cast<int>(data->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (const SceneData* data = Data(handle_)) {
        roots.reserve(data->roots.size());
        for (const auto& root : data->roots) roots.push_back(root.get());
    }
    return roots;
}

}  // namespace engine
