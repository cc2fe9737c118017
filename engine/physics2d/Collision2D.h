#pragma once
// What a collision callback receives, seen from the receiving collider:
// collider() and gameObject() are the OTHER side (the one it touched),
// otherCollider() is its own, as the engine names them. Contact normals point
// from the other collider towards the own one (the way the own collider is
// pushed out).

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"

#include <vector>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

struct Collision2D {
public:
    Collision2D() = default;
    Collision2D(Ref<Collider2D> other, Ref<Collider2D> own, std::vector<ContactPoint2D> contacts,
                Vector2 relativeVelocity);

    // The other side; none once it has been destroyed.
    Collider2D* collider() const { return other_.get(); }
    Collider2D* otherCollider() const { return own_.get(); }
    Rigidbody2D* rigidbody() const;
    Rigidbody2D* otherRigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;

    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts_.at(static_cast<std::size_t>(index)); }
    // The other side's velocity at the contact relative to the own side's.
    Vector2 relativeVelocity() const { return relativeVelocity_; }

private:
    Ref<Collider2D> other_;
    Ref<Collider2D> own_;
    std::vector<ContactPoint2D> contacts_;
    Vector2 relativeVelocity_;
};

}  // namespace engine
