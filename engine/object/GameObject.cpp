#include "engine/object/GameObject.h"

#include "base/Exceptions.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneData.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().objects().CreateGameObject(std::move(name), parent);
}

GameObject::GameObject(ObjectSystem& objects, std::string name) : objects_(objects), transform_(*this) { SetName(std::move(name)); }

GameObject::~GameObject() {
    // Children first, then the components, as the object goes.
    transform_.children_.clear();
    components_.clear();
}

Scene GameObject::scene() const { return Scene(scene_ != nullptr ? scene_->handle : 0); }

void GameObject::SetActive(bool active) { objects_.SetActive(*this, active); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw base::ArgumentException(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]", "layer");
    }
    layer_ = layer;
}

void GameObject::SetLayer(std::string_view layerName) {
    const int layer = objects_.layers().NameToLayer(layerName);
    if (layer < 0) throw base::ArgumentException("No layer is named '" + std::string(layerName) + "'.", "layerName");
    layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component, HookMask hooks) {
    objects_.AttachComponent(*this, std::move(component), hooks);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Object::VisitSceneObjects(false, [&found, tag](GameObject& object) {
        if (object.CompareTag(tag)) found = &object;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Object::VisitSceneObjects(false, [&found, tag](GameObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        return true;
    });
    return found;
}

}  // namespace engine
