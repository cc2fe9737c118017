/*
 * Carries one side's view of a contact and resolves the touched objects through Refs at each call,
 * so a handler that keeps it gets nullptr for a destroyed collider instead of a dangling pointer.
 */
#include "engine/physics2d/Collision2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"

#include <utility>

namespace engine {

Collision2D::Collision2D(Ref<Collider2D> other, Ref<Collider2D> own, std::vector<ContactPoint2D> contacts,
                         Vector2 relativeVelocity)
    : other_(std::move(other)),
      own_(std::move(own)),
      contacts_(std::move(contacts)),
      relativeVelocity_(relativeVelocity) {}

Rigidbody2D* Collision2D::rigidbody() const {
    const Collider2D* c = collider();
    // Gives the body the collider is on now, which may differ from the one at contact time; a
    // static collider gives nullptr too.
    return c != nullptr ? c->attachedRigidbody() : nullptr;
}

Rigidbody2D* Collision2D::otherRigidbody() const {
    const Collider2D* c = otherCollider();
    return c != nullptr ? c->attachedRigidbody() : nullptr;
}

GameObject* Collision2D::gameObject() const {
    const Collider2D* c = collider();
    return c != nullptr ? &c->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    const Collider2D* c = collider();
    return c != nullptr ? &c->transform() : nullptr;
}

}  // namespace engine
