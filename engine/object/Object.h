#pragma once
// The base of every engine object: scene objects, their components and the
// assets of the resource registry.
//
// Instance ids: objects made at run time (scene objects and components,
// scene-built or instantiated) count down from -1 in creation order; assets
// loaded from the resource registry count up from 1. Ids are per engine
// instance, never reused, and kept after destruction.
//
// An object is alive from its creation until the engine destroys it (at the
// end of the frame for Destroy, at once for DestroyImmediate, or with its
// scene). Code that keeps an object it does not own keeps a Ref, which reads
// as none once the object is gone.

#include "engine/object/ComponentTypeRecord.h"
#include "engine/object/ObjectLife.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Template;
class Transform;
struct Quaternion;
struct Vector3;

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return life_->instanceId(); }

    // A component's name is its scene object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // The engine's destroyed-object test: false for none and for destroyed objects.
    static bool IsAlive(const Object* object) { return object != nullptr && object->life_->alive(); }
    bool alive() const { return life_->alive(); }

    std::shared_ptr<const ObjectLife> life() const { return life_; }

    // Destruction at the end of the frame, or `delay` seconds of game time
    // later; the disable and destroy hooks run then. A scene object goes with
    // its children and components. Nothing for none or a destroyed object.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destruction at once, hooks included. (Its memory is freed when the
    // engine's current step ends, so a hook may destroy its own object.)
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (or the scene object of a component) across
    // scene loads.
    static void DontDestroyOnLoad(Object* object);

    // A new instance of the template, named after it with "(Clone)". Its
    // Awake and OnEnable run inside the call, its Start before its first Update.
    static GameObject& Instantiate(const Template& original);
    static GameObject& Instantiate(const Template& original, Transform* parent, bool instantiateInWorldSpace = false);
    static GameObject& Instantiate(const Template& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // A copy of a live scene object (or of a template's own object), named
    // after it with "(Clone)", under `parent` (none: a root of the active
    // scene) with the original's local values. Components are copied when
    // their type is registered in ObjectSystem::componentTypes (a component
    // of another type is logged and left out); references are not remapped.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    // The first component of type T on an active scene object: loaded scenes in
    // load order, then the kept objects; within a scene its roots in order, each
    // root first and then its descendants depth first.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitSceneComponents(includeInactive, [&found](Component& c) {
            found = TypeRecordOf(c).template As<T>(c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        VisitSceneComponents(includeInactive, [&found](Component& c) {
            if (T* t = TypeRecordOf(c).template As<T>(c)) found.push_back(t);
            return true;
        });
        return found;
    }

    // Calls `visit` for every scene object, or every component, in the
    // order above until it answers false.
    static void VisitSceneObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);
    static void VisitSceneComponents(bool includeInactive, const std::function<bool(Component&)>& visit);

protected:
    // Takes the next instance id of the running engine.
    Object();

private:
    friend class ObjectSystem;
    friend class ResourceStore;
    void EndLife() { life_->End(); }

    std::shared_ptr<ObjectLife> life_;
    std::string name_;
};

}  // namespace engine
