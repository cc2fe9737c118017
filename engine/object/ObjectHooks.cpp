/*
 * Delivers physics and visibility hooks to the components of one object. Each public function goes
 * through ObjectHookCalls, which pairs a Component member function with its ObjectHook bit and
 * passes both to Send. Send tests the object first, then calls each component whose mask has the
 * bit, through CallHook so that a throwing hook does not stop the rest.
 */
#include "engine/object/ObjectHooks.h"

#include "engine/object/Component.h"
#include "engine/object/ForEachKept.h"
#include "engine/object/GameObject.h"
#include "engine/object/HookCall.h"
#include "engine/object/ObjectSystem.h"

namespace engine {

// Friend of Component: reaches the protected hooks.
struct ObjectHookCalls {
    template <auto Method, class... Args>
    static void Send(GameObject& target, ObjectHook hook, Args&... args) {
        // The cheap way out comes before the operation is opened, so an object without listeners
        // costs one scan of the masks.
        if (!target.activeInHierarchy() || !Listens(target, hook)) return;
        // A hook may destroy its own component or object; while the operation is open, their
        // memory is kept until the send is over.
        const ObjectSystem::Operation operation(target.objects_);
        const HookMask bit = Bit(hook);
        ForEachKept(target.components_, [&](Component& c) {
            // Tested anew for each component, since an earlier hook in the same send may have
            // destroyed this one or deactivated the object. The awoken_ test keeps a hook from
            // arriving before Awake, as for a component still waiting in a build scope.
            if ((c.hooks_ & bit) == 0 || c.dying_ || !c.awoken_ || !target.activeInHierarchy()) return;
            // Method points to a virtual function of Component, so the call reaches the type's
            // override.
            CallHook(target.objects_.log(), c, [&] { (c.*Method)(args...); });
        });
    }

    // Looks at the masks only: a dying or not yet awoken component still makes it answer true, and
    // Send filters those out itself.
    static bool Listens(const GameObject& target, ObjectHook hook) {
        const HookMask bit = Bit(hook);
        for (const auto& c : target.components_) {
            if ((c->hooks_ & bit) != 0) return true;
        }
        return false;
    }

    static void CollisionEnter(GameObject& t, const Collision2D& c) {
        Send<&Component::OnCollisionEnter2D>(t, ObjectHook::CollisionEnter2D, c);
    }
    static void CollisionStay(GameObject& t, const Collision2D& c) {
        Send<&Component::OnCollisionStay2D>(t, ObjectHook::CollisionStay2D, c);
    }
    static void CollisionExit(GameObject& t, const Collision2D& c) {
        Send<&Component::OnCollisionExit2D>(t, ObjectHook::CollisionExit2D, c);
    }
    static void TriggerEnter(GameObject& t, Collider2D& o) {
        Send<&Component::OnTriggerEnter2D>(t, ObjectHook::TriggerEnter2D, o);
    }
    static void TriggerStay(GameObject& t, Collider2D& o) {
        Send<&Component::OnTriggerStay2D>(t, ObjectHook::TriggerStay2D, o);
    }
    static void TriggerExit(GameObject& t, Collider2D& o) {
        Send<&Component::OnTriggerExit2D>(t, ObjectHook::TriggerExit2D, o);
    }
    static void Visible(GameObject& t) { Send<&Component::OnBecameVisible>(t, ObjectHook::BecameVisible); }
    static void Invisible(GameObject& t) { Send<&Component::OnBecameInvisible>(t, ObjectHook::BecameInvisible); }
};

bool ListensTo(const GameObject& target, ObjectHook hook) { return ObjectHookCalls::Listens(target, hook); }

void SendCollisionEnter2D(GameObject& target, const Collision2D& collision) {
    ObjectHookCalls::CollisionEnter(target, collision);
}
void SendCollisionStay2D(GameObject& target, const Collision2D& collision) {
    ObjectHookCalls::CollisionStay(target, collision);
}
void SendCollisionExit2D(GameObject& target, const Collision2D& collision) {
    ObjectHookCalls::CollisionExit(target, collision);
}
void SendTriggerEnter2D(GameObject& target, Collider2D& other) { ObjectHookCalls::TriggerEnter(target, other); }
void SendTriggerStay2D(GameObject& target, Collider2D& other) { ObjectHookCalls::TriggerStay(target, other); }
void SendTriggerExit2D(GameObject& target, Collider2D& other) { ObjectHookCalls::TriggerExit(target, other); }
void SendBecameVisible(GameObject& target) { ObjectHookCalls::Visible(target); }
void SendBecameInvisible(GameObject& target) { ObjectHookCalls::Invisible(target); }

}  // namespace engine
