#pragma once
// A scene object: components (the first is its transform), an active flag,
// a tag and a layer. Scenes own their root objects, objects own their
// children (through their transform) and their components.
//
// Made by GameObject::Create (in the scene being built, else the active
// scene), by instantiating a template, or by a scene builder.
// (This header may be read before Transform is complete: Transform.h
// includes Component.h, which ends by including this one.)

#include "engine/object/Component.h"
#include "engine/object/ComponentTypeRecord.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"  // may be incomplete, see above
#include "engine/object/TransformMaker.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class ObjectSystem;
class Scene;
struct SceneData;

class GameObject final : public Object {
public:
    static constexpr std::string_view kDefaultName = "New Game Object";
    static constexpr std::string_view kUntagged = "Untagged";

    // A new active root object (or child of `parent`, keeping local values at
    // zero) in the scene being built, or else the active scene. Throws
    // base::InvalidOperationException when there is no scene to hold it.
    static GameObject& Create(std::string name = std::string(kDefaultName), Transform* parent = nullptr);
    // The same with a transform of type T (a Transform or derived from it):
    // GameObject::Create<RectTransform>("Panel", &canvas.transform()).
    template <class T>
    static GameObject& Create(std::string name = std::string(kDefaultName), Transform* parent = nullptr) {
        return CreateWith(std::move(name), parent, &MakeTransform<T>);
    }
    static GameObject& CreateWith(std::string name, Transform* parent, TransformMaker makeTransform);

    ~GameObject() override;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    // The scene holding it (the kept-objects scene after DontDestroyOnLoad);
    // an invalid scene for a template's own object.
    Scene scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // 0..31; throws base::ArgumentException outside.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // By the layer's name (LayerMask); throws base::ArgumentException for a name no layer has.
    void SetLayer(std::string_view layerName);

    // Constructs T with the arguments and adds it. On an active object its
    // Awake and OnEnable run inside the call (while a scene or an instance
    // is being built: when the build ends).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_base_of_v<Transform, T>,
                      "an object's transform is chosen when it is made (GameObject::Create<T>)");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), HookProbe::MaskOf<T>());
        return added;
    }

    // The first component that is a T (a class or an interface), in the order added.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = c->type_->template As<T>(*c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }
    // This object, then its children depth first; inactive objects are
    // skipped (with their children) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children()) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object, then its parents up to the root; inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
            if (!includeInactive && !go->activeInHierarchy_) continue;
            if (T* found = go->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& GetComponentAt(int index) const { return *components_.at(static_cast<std::size_t>(index)); }

    // Active objects of the loaded scenes (and the kept ones) with the tag, in
    // the order of Object::FindObjectOfType.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Component;
    friend class ObjectSystem;
    friend class Transform;
    friend struct ObjectHookCalls;

    GameObject(ObjectSystem& objects, std::string name, TransformMaker makeTransform);
    void Attach(std::unique_ptr<Component> component, HookMask hooks);
    // Through the transform, for the templates above (Transform may be incomplete here).
    const std::vector<std::unique_ptr<GameObject>>& children() const;
    const GameObject* parentObject() const;

    template <class T>
    void CollectOwn(std::vector<T*>& found) const {
        for (const auto& c : components_) {
            if (T* t = c->type_->template As<T>(*c)) found.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectOwn(found);
        for (const auto& child : children()) child->CollectInChildren(found, includeInactive);
    }

    // The engine's object system, which made it.
    ObjectSystem& objects_;
    // The first of the components.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    SceneData* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // A template's own object: never active, no hooks.
    bool inert_ = false;
    // Destruction has begun (it and its subtree go).
    bool dying_ = false;
    // Dying children wait in the list for a destruction batch to end.
    bool sweepChildren_ = false;
    std::string tag_ = std::string(kUntagged);
    int layer_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
