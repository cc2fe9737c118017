#pragma once
// A component of a scene object: the unit of game code. Derive from it and
// override the hooks you need; the engine calls them:
//
//   Awake        once, when the scene object is first active (also while the
//                component itself is disabled)
//   OnEnable     each time it becomes active and enabled
//   Start        once, in the frame after it was first enabled, before its
//                first Update
//   FixedUpdate  at every fixed step
//   Update       once a frame
//   LateUpdate   once a frame, after the routines and the animator
//   OnDisable    each time it stops being active and enabled (also before
//                it is destroyed)
//   OnDestroy    when it is destroyed, if its Awake ran
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit
//                the application's notifications
//   OnGUI        once a frame after rendering, from Start on (immediate-mode GUI)
//   OnCollisionEnter2D / Stay2D / Exit2D, OnTriggerEnter2D / Stay2D / Exit2D
//                the physics' contacts of the object, after each physics step
//   OnBecameVisible / OnBecameInvisible
//                a renderer of the object came into or left every camera's view
//
// Per-frame hooks are called only on components whose type overrides them
// (detected when the component is added), in ascending execution order and
// then in the order they were enabled. The contact and visibility hooks go
// to the object's components that override them, in component order (see
// ObjectHooks.h). A hook that throws is logged with the component as
// context; the others go on.
//
// Components are made by GameObject::AddComponent<T>(args...); the
// constructor runs before the component belongs to its object, so it may not
// reach gameObject() yet (do that in Awake). Components that work with an
// engine service (physics world, animator system, ...) take it in
// BindServices, called once when the component is added to its object, before
// any hook, from the engine that owns the object.

#include "engine/object/Hooks.h"
#include "engine/object/Object.h"
#include "engine/routine/IEnumerator.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Collider2D;
class ComponentTypeRecord;
class Engine;
class GameObject;
class Transform;
struct Collision2D;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True from OnEnable to OnDisable: enabled, on an active scene object.
    bool isActiveAndEnabled() const { return enableCalled_; }

    int executionOrder() const { return executionOrder_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines on this component. The first step runs inside the call; the
    // routine ends when it finishes, when stopped, when a step throws (the
    // error is logged), or when this component's scene object is deactivated
    // or the component destroyed. Disabling the component alone does not
    // end them. On an inactive scene object nothing starts: the error is
    // logged and the handle is empty.
    RoutineHandle StartCoroutine(EnumeratorPtr routine);
    RoutineHandle StartCoroutine(Routine&& routine);
    template <EnumeratorValue E>
    RoutineHandle StartCoroutine(E&& enumerator) {
        return StartCoroutine(ShareEnumerator(std::forward<E>(enumerator)));
    }
    // Stops a routine started on this component; nothing for others.
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

protected:
    Component();

    // Before the first per-frame call (typically in the constructor); a
    // change later moves the component in the per-frame lists.
    void SetExecutionOrder(int order);

    // Once, as the component is added to its object (gameObject() is set), before Awake.
    virtual void BindServices(Engine& /*engine*/) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGUI() {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class GameObject;
    friend class ObjectSystem;
    friend class FrameLoop;
    friend ComponentTypeRecord& TypeRecordOf(const Component& c);
    friend class HookList;
    friend class RoutineScheduler;
    friend struct HookProbe;
    friend struct ObjectHookCalls;

    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

    GameObject* gameObject_ = nullptr;
    // Its dynamic type's record in the object system (GetComponent<T>).
    ComponentTypeRecord* type_ = nullptr;
    HookMask hooks_ = 0;
    int executionOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool dying_ = false;
    int routineCount_ = 0;
    std::uint32_t hookSlots_[kListedHookCount];
};

namespace detail {
template <class Function>
using ComponentHook = Function Component::*;
}  // namespace detail

#define VORNAK_HOOK_BIT(T, Name, Signature, BitValue)                                             \
    if constexpr (!requires { &T::Name; }) {                                                      \
        mask |= (BitValue);                                                                       \
    } else if constexpr (!std::is_same_v<decltype(&T::Name), detail::ComponentHook<Signature>>) { \
        mask |= (BitValue);                                                                       \
    }

template <class T>
constexpr HookMask HookProbe::MaskOf() {
    static_assert(std::is_base_of_v<Component, T>);
    HookMask mask = 0;
    VORNAK_HOOK_BIT(T, FixedUpdate, void(), Bit(ListedHook::FixedUpdate))
    VORNAK_HOOK_BIT(T, Update, void(), Bit(ListedHook::Update))
    VORNAK_HOOK_BIT(T, LateUpdate, void(), Bit(ListedHook::LateUpdate))
    VORNAK_HOOK_BIT(T, OnApplicationFocus, void(bool), Bit(ListedHook::ApplicationFocus))
    VORNAK_HOOK_BIT(T, OnApplicationPause, void(bool), Bit(ListedHook::ApplicationPause))
    VORNAK_HOOK_BIT(T, OnApplicationQuit, void(), Bit(ListedHook::ApplicationQuit))
    VORNAK_HOOK_BIT(T, OnGUI, void(), Bit(ListedHook::GUI))
    VORNAK_HOOK_BIT(T, Start, void(), kStartBit)
    VORNAK_HOOK_BIT(T, OnCollisionEnter2D, void(const Collision2D&), Bit(ObjectHook::CollisionEnter2D))
    VORNAK_HOOK_BIT(T, OnCollisionStay2D, void(const Collision2D&), Bit(ObjectHook::CollisionStay2D))
    VORNAK_HOOK_BIT(T, OnCollisionExit2D, void(const Collision2D&), Bit(ObjectHook::CollisionExit2D))
    VORNAK_HOOK_BIT(T, OnTriggerEnter2D, void(Collider2D&), Bit(ObjectHook::TriggerEnter2D))
    VORNAK_HOOK_BIT(T, OnTriggerStay2D, void(Collider2D&), Bit(ObjectHook::TriggerStay2D))
    VORNAK_HOOK_BIT(T, OnTriggerExit2D, void(Collider2D&), Bit(ObjectHook::TriggerExit2D))
    VORNAK_HOOK_BIT(T, OnBecameVisible, void(), Bit(ObjectHook::BecameVisible))
    VORNAK_HOOK_BIT(T, OnBecameInvisible, void(), Bit(ObjectHook::BecameInvisible))
    return mask;
}

#undef VORNAK_HOOK_BIT

}  // namespace engine

// The component queries above are defined with GameObject.
#include "engine/object/GameObject.h"
