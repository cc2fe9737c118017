/*
 * Forwards a component's motion state to its Box2D body while it has one, and otherwise falls back
 * on the transform or on stored fields. The world creates the body on enable and releases it on
 * disable, so each accessor tests body_ first. Setters refuse non-finite input before changing
 * anything. MovePosition and MoveRotation only record targets for the world's next step, and while
 * moving_ is set the velocity accessors work on the values from before the move.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Box2DLinks.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/ShapeChecks2D.h"
#include "engine/runtime/Engine.h"

#include <box2d/b2_body.h>

namespace engine {
// Disabling, destroying and destruction all end here, so ReleaseBody has to accept a body it has
// already released.
Rigidbody2D::~Rigidbody2D() { world_->ReleaseBody(*this); }

void Rigidbody2D::BindServices(Engine& engine) { world_ = &engine.physics2d(); }

void Rigidbody2D::Awake() {}

void Rigidbody2D::OnEnable() { world_->CreateBody(*this); }

void Rigidbody2D::OnDisable() { world_->ReleaseBody(*this); }

void Rigidbody2D::OnDestroy() { world_->ReleaseBody(*this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    // Stored before the call because ApplyBodyType receives only this component and no type.
    type_ = type;
    if (body_ != nullptr) world_->ApplyBodyType(*this);
}

Vector2 Rigidbody2D::position() const {
    // With a body, the Box2D pose is returned, which can differ from the transform until the step
    // writes poses back.
    if (body_ == nullptr) return transform().position();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!CheckFinite(position, "position", *this)) return;
    // The transform's z is kept, since a 2D position has none to give.
    if (body_ == nullptr) return transform().SetPosition({position.x, position.y, transform().position().z});
    // Teleports without sweeping, unlike MovePosition, and keeps the angle.
    body_->SetTransform(ToB2(position), body_->GetAngle());
}

float Rigidbody2D::rotation() const {
    if (body_ == nullptr) return transform().rotationZ();
    return body_->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!CheckFinite(degrees, "rotation", *this)) return;
    if (body_ == nullptr) return transform().SetRotationZ(degrees);
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::velocity() const {
    if (body_ == nullptr) return velocity_;
    // During a move the body carries the speed that takes it to its target, e.g. 50 units per
    // second for 1 unit in a 0.02 s step; callers still get their own velocity.
    const b2Vec2 v = moving_ ? ToB2(velocityBeforeMove_) : body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!CheckFinite(velocity, "velocity", *this)) return;
    velocity_ = velocity;
    // Both copies are set: velocity_ answers when there is no body, this one while a move is
    // running.
    velocityBeforeMove_ = velocity;
    // Writing to the body in mid-move would divert it from its target.
    if (body_ != nullptr && !moving_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    if (body_ == nullptr) return angularVelocity_;
    // The saved value is already in degrees; only Box2D's needs converting.
    return (moving_ ? angularVelocityBeforeMove_ : body_->GetAngularVelocity() * Mathf::Rad2Deg);
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(degreesPerSecond, "angular velocity", *this)) return;
    angularVelocity_ = degreesPerSecond;
    angularVelocityBeforeMove_ = degreesPerSecond;
    if (body_ != nullptr && !moving_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!CheckFinite(drag, "drag", *this)) return;
    drag_ = drag;
    if (body_ != nullptr) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!CheckFinite(drag, "angular drag", *this)) return;
    angularDrag_ = drag;
    if (body_ != nullptr) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
    // A zero or negative mass is ignored and the previous one stays.
    if (!CheckFinite(mass, "mass", *this) || mass <= 0.0f) return;
    mass_ = mass;
    if (body_ != nullptr) world_->ApplyMass(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_ != nullptr) body_->SetFixedRotation(freeze);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    // Only the latest target before a step counts; the optional tells no request from a move to
    // (0,0).
    if (CheckFinite(position, "position", *this)) movePosition_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (CheckFinite(degrees, "rotation", *this)) moveRotation_ = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Without a body the force is dropped, not kept for later.
    if (body_ == nullptr || !CheckFinite(force, "force", *this)) return;
    // An impulse changes velocity at once, a force over the next step: with mass 1, an impulse of
    // 2 adds 2 units per second, a force of 2 over 0.02 s adds 0.04. The true argument wakes a
    // sleeping body.
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (body_ == nullptr || !CheckFinite(torque, "torque", *this)) return;
    // The engine's torque is in degrees; Box2D turns in radians.
    const float radians = torque * Mathf::Deg2Rad;
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(radians, true);
    } else {
        body_->ApplyTorque(radians, true);
    }
}

// Without a body this is false, so IsSleeping reports true for a disabled component.
bool Rigidbody2D::IsAwake() const { return body_ != nullptr && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_ != nullptr) body_->SetAwake(true);
}

}  // namespace engine
