/*
 * Builds and tears down scene objects and passes their state changes on. Creation goes through the
 * current engine's object system, while an existing object keeps using the system that made it,
 * held in objects_. Activation and attaching are left to that system; tag and layer are stored
 * here and then reported as changes. The parent and child links live in the transform, not in the
 * object.
 */
#include "engine/object/GameObject.h"

#include "base/Exceptions.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneData.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(std::move(name), parent, &MakeTransform<Transform>);
}

GameObject& GameObject::CreateWith(std::string name, Transform* parent, TransformMaker makeTransform) {
    return Engine::Current().objects().CreateGameObject(std::move(name), parent, makeTransform);
}

GameObject::GameObject(ObjectSystem& objects, std::string name, TransformMaker makeTransform) : objects_(objects) {
    SetName(std::move(name));
    // Made after the object, so that its instance id follows the object's.
    std::unique_ptr<Transform> transform = makeTransform();
    // The raw pointer stays valid after the move into components_ below, since only ownership
    // moves. The maker must not return null.
    transform_ = transform.get();
    transform_->gameObject_ = this;
    // The transform bypasses Attach, so its back pointer and type record are set by hand;
    // GetComponent reads type_ of each component without a null test.
    transform_->type_ = &objects.TypeRecordFor(*transform_);
    // It has no hooks to wait for.
    transform_->awoken_ = true;
    transform_->started_ = true;
    // Goes in first, which keeps the transform at index 0 and makes it the last one destroyed.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then the components from the last added to the
    // transform, so that a component's destructor still finds its object's
    // transform and the components added before it.
    transform_->children_.clear();
    while (!components_.empty()) components_.pop_back();
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::children() const { return transform_->children_; }

const GameObject* GameObject::parentObject() const {
    const Transform* parent = transform_->parent_;
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

void GameObject::SetTag(std::string tag) {
    // Setting the same tag again reports no change.
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    objects_.changes().Report(ObjectChange::Tag, *this);
}

// An object without scene data yields a Scene with handle 0.
Scene GameObject::scene() const { return Scene(scene_ != nullptr ? scene_->handle : 0); }

void GameObject::SetActive(bool active) { objects_.SetActive(*this, active); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw base::ArgumentException(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]", "layer");
    }
    if (layer_ == layer) return;
    // Stored before the report, so whoever reads the object during it sees the new layer.
    layer_ = layer;
    objects_.changes().Report(ObjectChange::Layer, *this);
}

void GameObject::SetLayer(std::string_view layerName) {
    const int layer = objects_.layers().NameToLayer(layerName);
    // A negative number means that the name is unknown; it is caught here so that the error names
    // the layer rather than the range.
    if (layer < 0) throw base::ArgumentException("No layer is named '" + std::string(layerName) + "'.", "layerName");
    SetLayer(layer);
}

void GameObject::Attach(std::unique_ptr<Component> component, HookMask hooks) {
    objects_.AttachComponent(*this, std::move(component), hooks);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Object::VisitSceneObjects(false, [&found, tag](GameObject& object) {
        if (object.CompareTag(tag)) found = &object;
        // Turns false at the first match, which ends the visit.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Object::VisitSceneObjects(false, [&found, tag](GameObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        // Returns true even on a match, so that the visit goes on to collect the rest; no match
        // gives an empty list.
        return true;
    });
    return found;
}

}  // namespace engine
