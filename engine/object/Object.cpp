/*
 * Gives each object its shared life record and forwards the static operations to the current
 * engine's object system. Destruction and DontDestroyOnLoad are forwarded only for live objects.
 * The searches walk scene by scene, root by root and depth first, and one false from the visitor
 * ends the walk through all these levels.
 */
#include "engine/object/Object.h"

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/InstanceIds.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneSystem.h"

namespace engine {
namespace {

// Depth first: the object, then its children; false stops the walk.
bool VisitTree(GameObject& object, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    // Dying objects wait in their lists while a scene is torn down.
    if (!object.alive() || (!includeInactive && !object.activeInHierarchy())) return true;
    // False passes up through each level of the recursion, so no sibling or later root is visited.
    if (!visit(object)) return false;
    Transform& transform = object.transform();
    // The count is read again on each turn, because the visitor may change the children.
    for (int i = 0; i < transform.childCount(); ++i) {
        if (!VisitTree(transform.GetChild(i).gameObject(), includeInactive, visit)) return false;
    }
    return true;
}

}  // namespace

// The id is taken here and lives in the shared record, so whoever holds the record can read it
// after the object is gone.
Object::Object() : life_(std::make_shared<ObjectLife>(instance_ids::Next())) {}

// Covers objects freed without EndLife; ending a life twice changes nothing.
Object::~Object() { life_->End(); }

void Object::Destroy(Object* object, float delay) {
    if (IsAlive(object)) Engine::Current().objects().Destroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (IsAlive(object)) Engine::Current().objects().DestroyImmediate(*object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (IsAlive(object)) Engine::Current().objects().DontDestroyOnLoad(*object);
}

GameObject& Object::Instantiate(const Template& original) {
    return Engine::Current().objects().Instantiate(original, nullptr, false);
}

GameObject& Object::Instantiate(const Template& original, Transform* parent, bool instantiateInWorldSpace) {
    return Engine::Current().objects().Instantiate(original, parent, instantiateInWorldSpace);
}

GameObject& Object::Instantiate(const Template& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Engine::Current().objects().Instantiate(original, position, rotation, parent);
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().objects().InstantiateCopy(original, parent);
}

void Object::VisitSceneObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    for (SceneData* scene : Engine::Current().scenes().SearchOrder()) {
        // Indexed rather than iterated: a visitor that creates a root may make the vector
        // reallocate, which would invalidate iterators.
        for (std::size_t i = 0; i < scene->roots.size(); ++i) {
            if (!VisitTree(*scene->roots[i], includeInactive, visit)) return;
        }
    }
}

void Object::VisitSceneComponents(bool includeInactive, const std::function<bool(Component&)>& visit) {
    VisitSceneObjects(includeInactive, [&visit](GameObject& object) {
        // Components are visited in their order on the object, all of them before those of its
        // children.
        for (int i = 0; i < object.componentCount(); ++i) {
            if (!visit(object.GetComponentAt(i))) return false;
        }
        return true;
    });
}

}  // namespace engine
