/*
 * Runs the life of scene objects and components: creation, waking, sleeping, moving in the
 * hierarchy and destruction. Three nesting counters postpone work to the end of the outermost
 * scope: a BuildScope holds back Awake until a hierarchy is complete, a DestructionBatch leaves
 * destroyed objects in their owner's list for one sweep, and an Operation keeps removed objects in
 * memory. Hooks can call back into any of this, so state flags are set before a hook runs and
 * tested again after it. Destroy only queues, and ProcessDueDestructions carries out what is due.
 */
#include "engine/object/ObjectSystem.h"

#include "base/Exceptions.h"
#include "engine/log/LogService.h"
#include "engine/loop/FrameLoop.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentTypes.h"
#include "engine/object/ForEachKept.h"
#include "engine/object/GameObject.h"
#include "engine/object/HookCall.h"
#include "engine/object/Template.h"
#include "engine/resources/ResourceStore.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ClockService.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {
ObjectSystem::Operation::Operation(ObjectSystem& objects) : objects_(objects) { ++objects_.operationDepth_; }

ObjectSystem::Operation::~Operation() {
    // Objects removed during the operation are freed only here, when no caller further up the
    // stack can still be working on them.
    if (--objects_.operationDepth_ == 0) objects_.FreeBuried();
}

ObjectSystem::BuildScope::BuildScope(ObjectSystem& objects) : objects_(objects), operation_(objects) {
    ++objects_.buildDepth_;
}

ObjectSystem::BuildScope::~BuildScope() {
    // The depth drops first, or WakeComponent would queue the components again. operation_ is
    // destroyed after this body, so whatever the woken hooks destroy stays in memory until all
    // waiting components have been handled.
    if (--objects_.buildDepth_ == 0) objects_.WakeWaiting();
}

ObjectSystem::ObjectSystem(Engine& engine) : engine_(engine), componentTypes_(std::make_unique<ComponentTypes>()) {}

// Defaulted here, where ComponentTypes is a complete type, as deleting it requires.
ObjectSystem::~ObjectSystem() = default;

RoutineScheduler& ObjectSystem::routines() { return engine_.routines(); }

LogService& ObjectSystem::log() { return engine_.log(); }

// Creates an object at the end of its parent's children, or of the target scene's roots. The
// missing scene is detected before anything is made, so a throw leaves nothing behind.
GameObject& ObjectSystem::CreateGameObject(std::string name, Transform* parent, TransformMaker makeTransform) {
    SceneData* scene = nullptr;
    bool inert = false;
    if (parent != nullptr) {
        scene = parent->gameObject().scene_;
        // Inertness passes from parent to child, so whatever is built under a template's own
        // object stays asleep as well.
        inert = parent->gameObject().inert_;
    } else {
        scene = engine_.scenes().CreationTarget();
        if (scene == nullptr) {
            throw base::InvalidOperationException("There is no scene to create the object in.");
        }
    }
    std::unique_ptr<GameObject> created = MakeObject(std::move(name), makeTransform);
    GameObject& object = *created;
    object.scene_ = scene;
    object.inert_ = inert;
    object.activeInHierarchy_ = !inert && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    object.transform_->parent_ = parent;
    (parent != nullptr ? parent->children_ : scene->roots).push_back(std::move(created));
    if (parent != nullptr) changes_.Report(ObjectChange::Children, parent->gameObject());
    return object;
}

std::unique_ptr<GameObject> ObjectSystem::MakeObject(std::string name, TransformMaker makeTransform) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name), makeTransform));
    object->transform_->BindServices(engine_);
    return object;
}

// The caller owns the result, which is in no scene and in no list. Being inactive, its components
// are never woken here.
std::unique_ptr<GameObject> ObjectSystem::CreateInert(std::string name, TransformMaker makeTransform) {
    std::unique_ptr<GameObject> object = MakeObject(std::move(name), makeTransform);
    object->inert_ = true;
    object->activeInHierarchy_ = false;
    return object;
}

ComponentTypeRecord& ObjectSystem::TypeRecordFor(const Component& component) {
    // typeid gives the component's most derived type, so this must not run from a constructor.
    // Each record is allocated separately, which keeps the pointer stored in type_ valid while the
    // map grows.
    std::unique_ptr<ComponentTypeRecord>& record = typeRecords_[&typeid(component)];
    if (record == nullptr) record = std::make_unique<ComponentTypeRecord>();
    return *record;
}

// The owner, type, hooks and services are all set before the component can wake, because Awake may
// use any of them.
void ObjectSystem::AttachComponent(GameObject& owner, std::unique_ptr<Component> component, HookMask hooks) {
    const Operation operation(*this);
    Component& c = *component;
    c.gameObject_ = &owner;
    c.type_ = &TypeRecordFor(c);
    c.hooks_ = hooks;
    c.BindServices(engine_);
    owner.components_.push_back(std::move(component));
    // A component added to an object under destruction is kept but not woken, so it gets neither
    // Awake nor OnDestroy.
    if (!owner.inert_ && !Doomed(owner)) WakeComponent(c);
}

GameObject& ObjectSystem::Instantiate(const Template& original, Transform* parent, bool worldSpace) {
    // For world space the instance is built as a root and then moved under the parent, keeping its
    // world values. Otherwise it is built under the parent and its values count as local.
    return BuildInstance(original, worldSpace ? nullptr : parent, [this, parent, worldSpace](GameObject& made) {
        if (parent != nullptr && worldSpace) Reparent(made, parent, true);
    });
}

GameObject& ObjectSystem::Instantiate(const Template& original, Vector3 position, const Quaternion& rotation,
                                      Transform* parent) {
    // The world position and rotation are set after the build but before the wake, so Awake
    // already sees the final place.
    return BuildInstance(original, parent, [position, &rotation](GameObject& made) {
        made.transform_->SetPosition(position);
        made.transform_->SetRotation(rotation);
    });
}

// The shared path of both Instantiate forms: create, fill from the template, name, then place. The
// components wake when the inner block ends, so they find the instance complete.
GameObject& ObjectSystem::BuildInstance(const Template& original, Transform* under,
                                        const std::function<void(GameObject&)>& place) {
    const Operation operation(*this);
    GameObject* made = nullptr;
    {
        const BuildScope build(*this);
        GameObject& object = CreateGameObject(original.name(), under, original.transformMaker());
        original.BuildInto(object);
        object.SetName(original.name() + "(Clone)");
        place(object);
        made = &object;
    }
    return *made;
}

// Takes a component as far towards running as its state allows: Awake once, OnEnable if it is
// enabled, then registration with the frame loop. Calling it again is harmless, because awoken_
// and enableCalled_ record the steps already taken.
void ObjectSystem::WakeComponent(Component& c) {
    GameObject& object = *c.gameObject_;
    if (c.dying_ || !object.activeInHierarchy_) return;
    if (!c.awoken_) {
        if (buildDepth_ > 0) {
            // The life record is stored beside the pointer, so WakeWaiting can tell whether the
            // component still exists before touching it.
            waiting_.push_back(Waiting{c.life(), &c});
            return;
        }
        // Set before the call, so that an Awake which toggles its object's activity does not run a
        // second time.
        c.awoken_ = true;
        CallHook(log(), c, [&c] { c.Awake(); });
        // Awake may have destroyed the component or deactivated its object; then OnEnable must not
        // follow.
        if (c.dying_ || !object.activeInHierarchy_) return;
    }
    if (!c.enabled_ || c.enableCalled_) return;
    c.enableCalled_ = true;
    CallHook(log(), c, [&c] { c.OnEnable(); });
    // OnEnable may have disabled its own component, and SleepComponent then cleared the flag.
    // Registering now would leave a disabled component in the loop.
    if (!c.enableCalled_) return;
    FrameLoop& loop = engine_.loop();
    loop.Register(c, kApplicationHooks);
    // A component with an unrun Start is queued and gets no frame hooks yet; one without Start
    // counts as started and gets them at once.
    if (!c.started_ && (c.hooks_ & kStartBit) != 0) {
        loop.QueueStart(c);
    } else {
        c.started_ = true;
        loop.Register(c, kFrameHooks);
    }
}

// Undoes WakeComponent. OnDisable runs only if OnEnable was called, and the flag is cleared first
// so that a nested call cannot run it twice. Disabling a component alone leaves its routines
// running; deactivating its object or destroying it stops them.
void ObjectSystem::SleepComponent(Component& c, bool stopRoutines) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        engine_.loop().Unregister(c);
        CallHook(log(), c, [&c] { c.OnDisable(); });
    }
    if (stopRoutines && c.routineCount_ > 0) engine_.routines().StopAll(c);
}

void ObjectSystem::WakeWaiting() {
    if (waiting_.empty()) return;
    // The list is taken over whole, so builds started by the woken hooks fill a fresh list and
    // wake at the end of their own scope.
    std::vector<Waiting> batch = std::exchange(waiting_, {});
    // Must come before the sort, which reads executionOrder_ through the component pointers.
    std::erase_if(batch, [](const Waiting& w) { return !w.life->alive(); });
    // Lower orders wake first and equal ones keep their order of creation: A with 0, B with -5 and
    // C with 0 wake as B, A, C.
    std::stable_sort(batch.begin(), batch.end(), [](const Waiting& a, const Waiting& b) {
        return a.component->executionOrder_ < b.component->executionOrder_;
    });
    for (const Waiting& w : batch) {
        // Tested again because a hook earlier in this batch may have destroyed the component.
        if (w.life->alive()) WakeComponent(*w.component);
    }
}

// Ancestors are searched as well: while OnDestroy hooks run, the root of the destruction is marked
// dying, but its descendants are marked only later, in EndLives.
bool ObjectSystem::Doomed(const GameObject& object) const {
    for (const Transform* t = object.transform_; t != nullptr; t = t->parent_) {
        if (t->gameObject_->dying_) return true;
    }
    return false;
}

void ObjectSystem::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    const Operation operation(*this);
    object.activeSelf_ = active;
    RefreshActivity(object);
}

// Works out activity afresh from the parent, the object's own flag and any destruction under way.
// An object switched on under an inactive parent gives false as before, so no hook runs.
void ObjectSystem::RefreshActivity(GameObject& object) {
    const Transform* parent = object.transform_->parent_;
    const bool parentActive = parent != nullptr ? parent->gameObject_->activeInHierarchy_ : object.scene_ != nullptr;
    const bool active = !object.inert_ && parentActive && object.activeSelf_ && !Doomed(object);
    if (active == object.activeInHierarchy_) return;
    if (active) {
        // The whole subtree is marked before the first hook runs, so a hook that looks at another
        // object of the tree sees its new state.
        MarkActive(object);
        EnableTree(object);
    } else {
        MarkInactive(object);
        DisableTree(object);
    }
}

void ObjectSystem::MarkActive(GameObject& object) {
    object.activeInHierarchy_ = true;
    changes_.Report(ObjectChange::Activity, object);
    for (const auto& child : object.transform_->children_) {
        // A child switched off itself keeps its whole branch inactive.
        if (child->activeSelf_ && !child->activeInHierarchy_ && !child->dying_) MarkActive(*child);
    }
}

void ObjectSystem::EnableTree(GameObject& object) {
    // A hook may have deactivated this object since it was marked; its components must then stay
    // asleep.
    if (!object.activeInHierarchy_) return;
    ForEachKept(object.components_, [this](Component& c) { WakeComponent(c); });
    ForEachKept(object.transform_->children_, [this](GameObject& child) { EnableTree(child); });
}

void ObjectSystem::MarkInactive(GameObject& object) {
    object.activeInHierarchy_ = false;
    changes_.Report(ObjectChange::Activity, object);
    for (const auto& child : object.transform_->children_) {
        if (child->activeInHierarchy_) MarkInactive(*child);
    }
}

void ObjectSystem::DisableTree(GameObject& object) {
    // The object may have been activated again by an OnDisable further up, in which case its
    // components are left running.
    if (object.activeInHierarchy_) return;
    ForEachKept(object.components_, [this](Component& c) { SleepComponent(c, true); });
    ForEachKept(object.transform_->children_, [this](GameObject& child) { DisableTree(child); });
}

void ObjectSystem::SetEnabled(Component& c, bool enabled) {
    if (c.dying_ || c.enabled_ == enabled) return;
    const Operation operation(*this);
    c.enabled_ = enabled;
    // Unattached or inactive, the component only remembers the value; WakeComponent reads it
    // later.
    if (c.gameObject_ == nullptr || !c.gameObject_->activeInHierarchy_) return;
    if (enabled) {
        WakeComponent(c);
    } else {
        SleepComponent(c, false);
    }
}

// Leaves the loop under the old order and joins again under the new one. Only a started component
// gets its frame hooks back here.
void ObjectSystem::SetExecutionOrder(Component& c, int order) {
    if (c.executionOrder_ == order) return;
    FrameLoop& loop = engine_.loop();
    loop.Unregister(c);
    c.executionOrder_ = order;
    if (c.enableCalled_) loop.Register(c, c.started_ ? kApplicationHooks | kFrameHooks : kApplicationHooks);
}

// The list that holds the object's unique_ptr. Null for the root of a template, which belongs to
// whoever called CreateInert.
std::vector<std::unique_ptr<GameObject>>* ObjectSystem::OwnerList(GameObject& object) {
    if (Transform* parent = object.transform_->parent_) return &parent->children_;
    return object.scene_ != nullptr ? &object.scene_->roots : nullptr;
}

// Takes the object out of its owner's list and hands over ownership. Its parent_ and scene_ still
// name the old place, so a caller that moves it must set them.
std::unique_ptr<GameObject> ObjectSystem::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* list = OwnerList(object);
    if (list == nullptr) return nullptr;
    const auto it = std::find_if(list->begin(), list->end(), [&object](const auto& o) { return o.get() == &object; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    if (Transform* parent = object.transform_->parent_) {
        // EndLives counted this child as ended while it was still listed; leaving the list takes
        // it out of that count.
        if (!object.alive()) --parent->endedChildren_;
        changes_.Report(ObjectChange::Children, parent->gameObject());
    }
    return owned;
}

void ObjectSystem::SetScene(GameObject& object, SceneData* scene) {
    object.scene_ = scene;
    for (const auto& child : object.transform_->children_) SetScene(*child, scene);
}

void ObjectSystem::Reparent(GameObject& object, Transform* parent, bool worldPositionStays) {
    Transform& transform = *object.transform_;
    // A destroyed object waiting for its sweep stays where it is.
    if (parent == transform.parent_ || !object.alive()) return;
    // Such a move would close a loop, and walks up or down the hierarchy would not end.
    if (parent != nullptr && parent->IsChildOf(transform)) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Cannot make '" + object.name() + "' a child of itself or of its descendants.", &object);
        return;
    }
    const bool parentInert = parent != nullptr && parent->gameObject_->inert_;
    // Holds template objects and scene objects apart: a template's root has no owner list, and
    // elsewhere both sides must agree on inert_.
    if (OwnerList(object) == nullptr || parentInert != object.inert_) {
        throw base::InvalidOperationException("A template's own objects cannot be moved to or from a scene.");
    }
    const Operation operation(*this);
    // World values depend on the old parent, so they are read before the object is detached.
    const Vector3 position = transform.position();
    const float rotation = transform.rotationZ();
    const Vector3 scale = transform.lossyScale();
    std::unique_ptr<GameObject> owned = Detach(object);
    // An object moved to the root stays in the scene it is in.
    SceneData* scene = parent != nullptr ? parent->gameObject_->scene_ : object.scene_;
    transform.parent_ = parent;
    (parent != nullptr ? parent->children_ : scene->roots).push_back(std::move(owned));
    if (scene != object.scene_) SetScene(object, scene);
    if (worldPositionStays) {
        transform.localPosition_ = parent != nullptr ? parent->InverseTransformPoint(position) : position;
        // A world rotation of 90 under a parent at 30 becomes a local 60.
        transform.localRotationZ_ = parent != nullptr ? rotation - parent->rotationZ() : rotation;
        if (parent != nullptr) {
            const Vector3 parentScale = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3; under a parent scale of 0 it
            // becomes 0 instead of infinity or NaN.
            auto divide = [](float v, float by) { return by == 0.0f ? 0.0f : v / by; };
            transform.localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                                     divide(scale.z, parentScale.z)};
        } else {
            transform.localScale_ = scale;
        }
    }
    transform.hasChanged_ = true;
    // Detach has already reported the old parent, so only the new one is left.
    if (parent != nullptr) changes_.Report(ObjectChange::Children, parent->gameObject());
    changes_.Report(ObjectChange::Reparented, object);
    changes_.Moved(object);
    // Last, because it may run hooks, and these must find the move complete.
    RefreshActivity(object);
}

int ObjectSystem::SiblingIndex(const GameObject& object) const {
    const std::vector<std::unique_ptr<GameObject>>* list =
        const_cast<ObjectSystem*>(this)->OwnerList(const_cast<GameObject&>(object));
    if (list == nullptr) return 0;
    // Siblings destroyed in the current destruction pass no longer count.
    int index = 0;
    for (const auto& sibling : *list) {
        if (sibling.get() == &object) return index;
        // In a list of A, a destroyed B, and C, the index of C is 1.
        if (sibling->alive()) ++index;
    }
    return 0;
}

void ObjectSystem::SetSiblingIndex(GameObject& object, int index) {
    std::vector<std::unique_ptr<GameObject>>* list = OwnerList(object);
    if (list == nullptr || list->empty()) return;
    const auto at = std::find_if(list->begin(), list->end(), [&object](const auto& o) { return o.get() == &object; });
    if (at == list->end()) return;
    const int from = static_cast<int>(at - list->begin());
    const int last = static_cast<int>(list->size()) - 1;
    // In a list of four, -1 becomes 0 and 9 becomes 3.
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    auto first = list->begin();
    if (from < to) {
        // Moving A from 0 to 2 in A B C D rotates the first three and gives B C A D.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // Moving D from 3 to 1 in A B C D rotates the last three and gives A D B C.
        std::rotate(first + to, first + from, first + from + 1);
    }
    if (Transform* parent = object.transform_->parent_) changes_.Report(ObjectChange::Children, parent->gameObject());
}

void ObjectSystem::MoveToScene(GameObject& root, SceneData& scene) {
    if (root.transform_->parent_ != nullptr) {
        throw base::ArgumentException("Gameobject is not a root in a scene", "go");
    }
    if (root.inert_ || root.scene_ == &scene) return;
    // Detach finds the old list through scene_, so the new scene is set only afterwards.
    std::unique_ptr<GameObject> owned = Detach(root);
    scene.roots.push_back(std::move(owned));
    SetScene(root, &scene);
}

void ObjectSystem::DontDestroyOnLoad(Object& object) {
    GameObject* target = dynamic_cast<GameObject*>(&object);
    // A component stands for its object. Any other kind of object leaves the target null and is
    // ignored.
    if (auto* component = dynamic_cast<Component*>(&object)) target = component->gameObject_;
    if (target == nullptr || target->inert_) return;
    if (target->transform_->parent_ != nullptr) {
        engine_.log().Write(LogType::Warning, LogOption::None,
                            "DontDestroyOnLoad only works for root GameObjects or components on root "
                            "GameObjects.",
                            target);
        return;
    }
    MoveToScene(*target, engine_.scenes().keptObjects());
}

void ObjectSystem::Destroy(Object& object, float delay) {
    if (!object.alive()) return;
    // Without a delay the due time is minus infinity, so the next pass takes the entry whatever
    // the clock says. With the clock at 12 and a delay of 3 it is due at 15.
    const double due = delay > 0.0f ? engine_.clock().time() + delay : -std::numeric_limits<double>::infinity();
    pending_.push_back(Pending{object.life(), &object, due});
}

void ObjectSystem::DestroyImmediate(Object& object) { DestroyNow(object); }

void ObjectSystem::DestroyNow(Object& object) {
    if (!object.alive()) return;
    const Operation operation(*this);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObject(*go);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    } else {
        // Neither a scene object nor a component, so the resource store handles it.
        engine_.resources().DestroyAsset(object);
    }
}

void ObjectSystem::ProcessDueDestructions() {
    if (pending_.empty()) return;
    // Siblings destroyed together leave their parent's list in one sweep.
    const DestructionBatch batch(*this);
    const double now = engine_.clock().time();
    // Indexed, with the size read again on each turn: hooks may call Destroy, which appends to
    // pending_ and may reallocate it. Entries added without a delay are carried out in this same
    // pass.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due > now) continue;
        // A copy, because a reference into pending_ could dangle once hooks run.
        const Pending due = pending_[i];
        // Marks the entry for removal after the loop; erasing here would shift the entries still
        // to come.
        pending_[i].object = nullptr;
        if (due.life->alive()) DestroyNow(*due.object);
    }
    std::erase_if(pending_, [](const Pending& p) { return p.object == nullptr; });
}

void ObjectSystem::DestroyGameObject(GameObject& object) {
    if (object.dying_) return;
    // Set before any hook, so that destroying the object again from one of them does nothing and
    // Doomed keeps the subtree from waking.
    object.dying_ = true;
    if (object.activeInHierarchy_) {
        MarkInactive(object);
        DisableTree(object);
    }
    CallDestroyHooks(object);
    // Only after the hooks: during OnDisable and OnDestroy the object still counts as alive.
    EndLives(object);
    if (batchDepth_ == 0) return Bury(Detach(object));
    // It stays in its owner's list, marked dying, until the batch sweeps the list.
    if (Transform* parent = object.transform_->parent_) {
        GameObject& owner = *parent->gameObject_;
        // The exchange adds each owner once, however many of its children die in the batch.
        if (!std::exchange(owner.sweepChildren_, true)) sweepParents_.push_back(&owner);
    } else if (SceneData* scene = object.scene_; scene != nullptr && !std::exchange(scene->sweepRoots, true)) {
        sweepScenes_.push_back(scene->handle);
    }
}

ObjectSystem::DestructionBatch::DestructionBatch(ObjectSystem& objects) : objects_(objects), operation_(objects) {
    ++objects_.batchDepth_;
}

ObjectSystem::DestructionBatch::~DestructionBatch() {
    // operation_ outlives this body, so parents buried during the batch can still be read by the
    // sweep.
    if (--objects_.batchDepth_ == 0) objects_.SweepDestroyed();
}

void ObjectSystem::Sweep(std::vector<std::unique_ptr<GameObject>>& list) {
    // Stable, so the survivors keep their sibling order: A, dying B, C, dying D leaves A, C.
    const auto kept = std::stable_partition(list.begin(), list.end(), [](const auto& o) { return !o->dying_; });
    for (auto it = kept; it != list.end(); ++it) Bury(std::move(*it));
    list.erase(kept, list.end());
}

void ObjectSystem::SweepDestroyed() {
    // Parents are alive or buried (not freed) while the batch's operation lasts;
    // scenes are looked up by handle, as one may have been unloaded since.
    for (GameObject* parent : std::exchange(sweepParents_, {})) {
        // Cleared before the sweep, so that a later batch can list this parent again.
        parent->sweepChildren_ = false;
        // The dying children of a dying parent go with it.
        if (!parent->dying_) {
            Sweep(parent->transform_->children_);
            // The sweep removed every dying child, so no ended one is left to count.
            parent->transform_->endedChildren_ = 0;
            changes_.Report(ObjectChange::Children, *parent);
        }
    }
    for (const int handle : std::exchange(sweepScenes_, {})) {
        if (SceneData* scene = engine_.scenes().Find(handle)) SweepRoots(*scene);
    }
}

void ObjectSystem::SweepRoots(SceneData& scene) {
    // Clearing the flag makes a second call free, as when DestroyRoots sweeps after its own batch
    // already has.
    if (!std::exchange(scene.sweepRoots, false)) return;
    Sweep(scene.roots);
}

void ObjectSystem::DestroyRoots(SceneData& scene) {
    {
        const DestructionBatch batch(*this);
        for (std::size_t i = 0; i < scene.roots.size();) {
            GameObject* const root = scene.roots[i].get();
            if (!root->dying_) DestroyGameObject(*root);
            // Inside the batch a destroyed root keeps its slot, so the index moves on. If a hook
            // moved the root elsewhere, another one may now stand in this slot, and the index
            // stays to catch it.
            if (i < scene.roots.size() && scene.roots[i].get() == root) ++i;
        }
    }
    // Now even inside an outer batch: the scene may be freed before that one ends.
    SweepRoots(scene);
}

// Calls OnDestroy on the object's components and then on its children's. A component that never
// had Awake gets no OnDestroy, but is marked dying all the same.
void ObjectSystem::CallDestroyHooks(GameObject& object) {
    ForEachKept(object.components_, [this](Component& c) {
        if (c.dying_) return;
        c.dying_ = true;
        if (c.awoken_) CallHook(log(), c, [&c] { c.OnDestroy(); });
    });
    ForEachKept(object.transform_->children_, [this](GameObject& child) { CallDestroyHooks(child); });
}

// Ends the whole subtree without calling hooks, including anything the destroy hooks added to it.
void ObjectSystem::EndLives(GameObject& object) {
    object.dying_ = true;
    if (object.alive()) {
        object.EndLife();
        // Counted only when the life ends here, so a child destroyed earlier in the batch is not
        // counted twice.
        if (Transform* parent = object.transform_->parent_) ++parent->endedChildren_;
    }
    for (const auto& c : object.components_) {
        c->dying_ = true;
        // A component that still counts as enabled after the hooks leaves the loop here, without
        // another OnDisable.
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            engine_.loop().Unregister(*c);
        }
        if (c->routineCount_ > 0) engine_.routines().StopAll(*c);
        c->EndLife();
    }
    for (const auto& child : object.transform_->children_) EndLives(*child);
}

void ObjectSystem::DestroyComponent(Component& c) {
    if (c.dying_) return;
    // An object cannot exist without its transform, so the request is logged and refused.
    if (&c == c.gameObject_->transform_) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Can't destroy Transform component of '" + c.name() +
                                "'. If you want to destroy the game object, please call 'Destroy' on the game "
                                "object instead. Destroying the transform component is not allowed.",
                            &c);
        return;
    }
    c.dying_ = true;
    // OnDisable comes before OnDestroy, and both run while the component is still alive and in its
    // object's list.
    SleepComponent(c, true);
    if (c.awoken_) CallHook(log(), c, [&c] { c.OnDestroy(); });
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        engine_.loop().Unregister(c);
    }
    // OnDestroy ran after SleepComponent had stopped the routines, so the count is tested again.
    if (c.routineCount_ > 0) engine_.routines().StopAll(c);
    c.EndLife();
    auto& list = c.gameObject_->components_;
    const auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    Bury(std::move(owned));
}

// Frees the object at once when no operation is open. Otherwise it is kept, since hooks or loops
// up the stack may still refer to it.
void ObjectSystem::Bury(std::unique_ptr<Object> object) {
    if (object == nullptr) return;
    if (operationDepth_ == 0) {
        object.reset();
        return;
    }
    buried_.push_back(std::move(object));
}

void ObjectSystem::FreeBuried() {
    while (!buried_.empty()) {
        std::vector<std::unique_ptr<Object>> batch = std::exchange(buried_, {});
        // Destructors may bury more objects or open operations. The raised depth makes Bury queue
        // instead of free and keeps a nested Operation from entering this function again; the loop
        // then takes the next batch.
        ++operationDepth_;
        batch.clear();
        --operationDepth_;
    }
}

}  // namespace engine
