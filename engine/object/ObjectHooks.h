#pragma once
// Sends an object hook (Hooks.h) to the components of one scene object: the
// physics layer sends contacts after its step, the renderers visibility
// changes. Each component of the object whose type overrides the hook gets
// it, in component order, disabled components included (so that a contact
// may enable one); components of an object that is not active, or that are
// being destroyed, do not. A hook that throws is logged with its component
// as context, and the components after it still get theirs. Hooks may
// destroy or add components and objects: what is added during a send gets
// the next one.

#include "engine/object/Hooks.h"

namespace engine {

class Collider2D;
class GameObject;
struct Collision2D;

// Whether any component of the object overrides the hook (a cheap test
// before building what the hook is given).
bool ListensTo(const GameObject& target, ObjectHook hook);

void SendCollisionEnter2D(GameObject& target, const Collision2D& collision);
void SendCollisionStay2D(GameObject& target, const Collision2D& collision);
void SendCollisionExit2D(GameObject& target, const Collision2D& collision);
void SendTriggerEnter2D(GameObject& target, Collider2D& other);
void SendTriggerStay2D(GameObject& target, Collider2D& other);
void SendTriggerExit2D(GameObject& target, Collider2D& other);
void SendBecameVisible(GameObject& target);
void SendBecameInvisible(GameObject& target);

}  // namespace engine
