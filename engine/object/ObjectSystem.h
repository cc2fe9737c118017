#pragma once
// The life of scene objects and components: creation, waking (Awake and
// OnEnable), activation and deactivation through the hierarchy, enabling,
// reparenting, and destruction (deferred to the end of the frame, or at once).
//
// While a scene or an instance is being built (BuildScope), new components
// are not woken; when the outermost build ends, they wake in ascending
// execution order and then in creation order, each Awake directly followed
// by its OnEnable.
//
// Hook calls may change anything; every walk re-checks what it visits.
// Objects destroyed while engine code is working are freed when the
// outermost engine operation (Operation) ends, never under a running walk.

#include "engine/object/ComponentTypeRecord.h"
#include "engine/object/Hooks.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Object.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/TransformMaker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class ComponentTypeRecord;
class ComponentTypes;
class Engine;
class RoutineScheduler;
class GameObject;
class LogService;
class Template;
class Transform;
struct SceneData;
struct Quaternion;
struct Vector3;

class ObjectSystem {
public:
    explicit ObjectSystem(Engine& engine);
    ~ObjectSystem();
    ObjectSystem(const ObjectSystem&) = delete;
    ObjectSystem& operator=(const ObjectSystem&) = delete;

    // Marks an engine operation that may run hooks; freeing waits for the outermost one.
    class Operation {
    public:
        explicit Operation(ObjectSystem& objects);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        ObjectSystem& objects_;
    };

    // While alive, new components wait with their Awake until it ends.
    class BuildScope {
    public:
        explicit BuildScope(ObjectSystem& objects);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        ObjectSystem& objects_;
        Operation operation_;
    };

    // While alive, destroyed scene objects stay in their parent's or scene's
    // list, marked dying, and leave each list in one sweep when the outermost
    // batch ends: tearing down a scene costs time in proportion to its objects.
    class DestructionBatch {
    public:
        explicit DestructionBatch(ObjectSystem& objects);
        ~DestructionBatch();
        DestructionBatch(const DestructionBatch&) = delete;
        DestructionBatch& operator=(const DestructionBatch&) = delete;

    private:
        ObjectSystem& objects_;
        Operation operation_;
    };

    // The engine's log, where hooks that throw are reported.
    LogService& log();
    LayerNames& layers() { return layers_; }
    ObjectChanges& changes() { return changes_; }
    ComponentTypes& componentTypes() { return *componentTypes_; }
    // The record of a component's dynamic type (one per type, kept for the engine's life).
    ComponentTypeRecord& TypeRecordFor(const Component& component);
    // The routines of the engine this system belongs to (components start theirs there).
    RoutineScheduler& routines();

    GameObject& CreateGameObject(std::string name, Transform* parent, TransformMaker makeTransform);
    // An object outside every scene that never wakes: a template's own object.
    std::unique_ptr<GameObject> CreateInert(std::string name, TransformMaker makeTransform);
    void AttachComponent(GameObject& owner, std::unique_ptr<Component> component, HookMask hooks);

    GameObject& Instantiate(const Template& original, Transform* parent, bool worldSpace);
    GameObject& Instantiate(const Template& original, Vector3 position, const Quaternion& rotation, Transform* parent);
    // A copy of a live object (ObjectCopy.cpp): its hierarchy, tags, layers,
    // active flags, transforms, and its components of registered types with
    // their fields; it wakes when complete.
    GameObject& InstantiateCopy(const GameObject& original, Transform* parent);

    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void SetExecutionOrder(Component& component, int order);
    void Reparent(GameObject& object, Transform* parent, bool worldPositionStays);
    int SiblingIndex(const GameObject& object) const;
    void SetSiblingIndex(GameObject& object, int index);
    void MoveToScene(GameObject& root, SceneData& scene);
    void DontDestroyOnLoad(Object& object);

    void Destroy(Object& object, float delay);
    void DestroyImmediate(Object& object);
    // Destruction with its hooks, now, without freeing under a running walk.
    void DestroyNow(Object& object);
    // The end-of-frame step: every destruction that is due.
    void ProcessDueDestructions();
    // Destroys the scene's roots in order with their hooks, and those that
    // the hooks add; the list is empty afterwards.
    void DestroyRoots(SceneData& scene);

    // Hands over an object to be freed when the outermost operation ends.
    void Bury(std::unique_ptr<Object> object);

private:
    // A new object with its transform, the transform's services bound.
    std::unique_ptr<GameObject> MakeObject(std::string name, TransformMaker makeTransform);

    struct Pending {
        std::shared_ptr<const ObjectLife> life;
        Object* object;
        double due;
    };
    struct Waiting {
        std::shared_ptr<const ObjectLife> life;
        Component* component;
    };

    // Builds an instance of `original` below `under`, then `place` puts it; it wakes afterwards.
    GameObject& BuildInstance(const Template& original, Transform* under,
                              const std::function<void(GameObject&)>& place);
    GameObject& CopyTree(const GameObject& original, Transform* parent);
    void WakeComponent(Component& c);
    void SleepComponent(Component& c, bool stopRoutines);
    void RefreshActivity(GameObject& object);
    void MarkActive(GameObject& object);
    void EnableTree(GameObject& object);
    void MarkInactive(GameObject& object);
    void DisableTree(GameObject& object);
    void WakeWaiting();
    bool Doomed(const GameObject& object) const;
    std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void SetScene(GameObject& object, SceneData* scene);
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& component);
    void CallDestroyHooks(GameObject& object);
    void EndLives(GameObject& object);
    void Sweep(std::vector<std::unique_ptr<GameObject>>& list);
    void SweepRoots(SceneData& scene);
    void SweepDestroyed();
    void FreeBuried();

    Engine& engine_;
    LayerNames layers_;
    ObjectChanges changes_;
    std::unique_ptr<ComponentTypes> componentTypes_;
    std::unordered_map<const std::type_info*, std::unique_ptr<ComponentTypeRecord>> typeRecords_;
    int operationDepth_ = 0;
    int buildDepth_ = 0;
    int batchDepth_ = 0;
    std::vector<GameObject*> sweepParents_;
    std::vector<int> sweepScenes_;
    std::vector<Waiting> waiting_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<Object>> buried_;
};

}  // namespace engine
