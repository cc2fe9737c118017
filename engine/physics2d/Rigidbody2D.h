#pragma once
// A moving body for the colliders of its object and its children. Angles are
// degrees (radians inside Box2D); the world has no gravity. Linear drag is
// Box2D's linear damping: each step multiplies the velocity by
// 1 / (1 + dt × drag).
//
// The body type may change at run time; switching keeps the velocity (set
// it to zero yourself if wanted). The mass is the one set here, whatever the
// collider areas. Kinematic bodies with useFullKinematicContacts also report
// contacts with static colliders and other kinematic bodies.
//
// Non-finite positions, rotations or velocities are refused with a log line.

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <optional>

class b2Body;

namespace engine {

class PhysicsWorld2D;

enum class RigidbodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : std::int32_t { Force = 0, Impulse = 1 };

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    bool useFullKinematicContacts() const { return fullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool full) { fullKinematicContacts_ = full; }

    Vector2 position() const;
    void SetPosition(Vector2 position);
    // Degrees, not wrapped.
    float rotation() const;
    void SetRotation(float degrees);
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // Moves to the place (turns to the angle) during the next step, sweeping
    // through what lies between.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    void WakeUp();
    bool IsSleeping() const { return !IsAwake(); }

protected:
    void BindServices(Engine& engine) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;

    // Its object's engine's world, from the moment it is added to the object.
    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool fullKinematicContacts_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    bool freezeRotation_ = false;
    // Kept while there is no Box2D body (inactive object).
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;

    // Filled by the world.
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;
    Vector2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0.0f;
    bool moving_ = false;
    bool moved_ = false;
    Vector3 writtenPosition_;
    float writtenRotation_ = 0.0f;
};

}  // namespace engine
