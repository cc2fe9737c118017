/*
 * Ties a collider to its PhysicsWorld2D: enabling attaches it, disabling detaches it, and a
 * geometry change attaches it again. BindServices has to run before these and before the bounds
 * and point queries, which use world_ without a null test.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/object/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/runtime/Engine.h"

namespace engine {

// A collider whose construction failed was never added to an object.
Collider2D::~Collider2D() {
    if (world_ != nullptr) world_->Forget(*this);
}

void Collider2D::BindServices(Engine& engine) { world_ = &engine.physics2d(); }

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return rigidbody_.get(); }

Bounds Collider2D::bounds() const { return world_->BoundsOf(*this); }

bool Collider2D::OverlapPoint(Vector2 point) const { return world_->ColliderContains(*this, point); }

bool Collider2D::OutlineEncloses(Vector2 point) const {
    if (fixtures_.empty()) return false;
    // EnclosesPoint works in local space, so the object's scale and rotation are taken out of the
    // point first.
    const Vector3 local = transform().InverseTransformPoint({point.x, point.y, 0.0f});
    return EnclosesPoint({local.x, local.y});
}

void Collider2D::Rebuild() {
    // An inactive collider just keeps the new values; OnEnable attaches it with them later.
    if (isActiveAndEnabled()) world_->Attach(*this);
}

void Collider2D::OnEnable() { world_->Attach(*this); }

void Collider2D::OnDisable() { world_->Detach(*this, true); }

}  // namespace engine
