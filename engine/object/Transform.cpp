/*
 * Stores local position, z angle and scale, and works out world values anew on each read by
 * walking parent_ to the root, so there is no cached value to go stale. World setters convert into
 * the parent's space and pass through the local setters, which end in Touch to flag and report the
 * move. Reparenting and sibling order go to ObjectSystem, while the child lookups read children_
 * here.
 */
#include "engine/object/Transform.h"

#include "base/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/ObjectSystem.h"

#include <limits>

namespace engine {
namespace {

// Turns counterclockwise about z and leaves z as it is: (1, 0) by 90 degrees gives (0, 1). The
// zero case returns the input exactly, without rounding.
Vector3 Turn(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float radians = degrees * Mathf::Deg2Rad;
    const float c = Mathf::Cos(radians);
    const float s = Mathf::Sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A scale of zero has no inverse; giving 0 keeps infinities and NaN from a division by zero out of
// the inverse transforms.
float Divide(float value, float by) { return by == 0.0f ? 0.0f : value / by; }

Vector3 Divide(Vector3 v, Vector3 by) { return {Divide(v.x, by.x), Divide(v.y, by.y), Divide(v.z, by.z)}; }

}  // namespace

Transform::Transform() = default;

Transform::~Transform() = default;

void Transform::Touch() {
    hasChanged_ = true;
    gameObject().objects_.changes().Moved(gameObject());
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    // Runs before Touch, so a derived transform's layout is already in step when the move is
    // reported.
    LocalPositionSet();
    Touch();
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetLocalRotationZ(float degrees) {
    localRotationZ_ = degrees;
    Touch();
}

float Transform::rotationZ() const {
    float degrees = localRotationZ_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) degrees += t->localRotationZ_;
    return degrees;
}

void Transform::SetRotationZ(float degrees) {
    // World angles are sums, so the parent's is taken off: a world angle of 90 under a parent at
    // 30 stores 60.
    SetLocalRotationZ(parent_ != nullptr ? degrees - parent_->rotationZ() : degrees);
}

// The stored angle is not wrapped, just the one read here: -90 stays -90 in localRotationZ_ and
// reads as 270.
Vector3 Transform::localEulerAngles() const { return {0.0f, 0.0f, Mathf::Repeat(localRotationZ_, 360.0f)}; }
void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotationZ(degrees.z); }
Vector3 Transform::eulerAngles() const { return {0.0f, 0.0f, Mathf::Repeat(rotationZ(), 360.0f)}; }
void Transform::SetEulerAngles(Vector3 degrees) { SetRotationZ(degrees.z); }
Quaternion Transform::localRotation() const { return Quaternion::Euler(0.0f, 0.0f, localRotationZ_); }
// A quaternion does not count full turns, so 450 degrees passed this way comes back as an
// equivalent of 90.
void Transform::SetLocalRotation(const Quaternion& rotation) { SetLocalRotationZ(rotation.eulerAngles().z); }
Quaternion Transform::rotation() const { return Quaternion::Euler(0.0f, 0.0f, rotationZ()); }
void Transform::SetRotation(const Quaternion& rotation) { SetRotationZ(rotation.eulerAngles().z); }
void Transform::Rotate(Vector3 eulers) { SetLocalRotationZ(localRotationZ_ + eulers.z); }
void Transform::Rotate(float, float, float zDegrees) { SetLocalRotationZ(localRotationZ_ + zDegrees); }

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    Touch();
}

// Multiplies axis by axis and ignores rotation, so under a turned, unevenly scaled parent it is
// not the true stretch along the world axes.
Vector3 Transform::lossyScale() const {
    Vector3 scale = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) scale.Scale(t->localScale_);
    return scale;
}

Vector3 Transform::up() const { return Turn(Vector3::up, rotationZ()); }
Vector3 Transform::right() const { return Turn(Vector3::right, rotationZ()); }

void Transform::SetUp(Vector3 direction) {
    // A direction without x and y has no angle; the rotation stays as it was.
    if (direction.x == 0.0f && direction.y == 0.0f) return;
    // Measured from the y axis, not x, hence the swapped arguments: (0, 1) gives 0 and (1, 0)
    // gives -90.
    SetRotationZ(Mathf::Atan2(-direction.x, direction.y) * Mathf::Rad2Deg);
}

// The order is scale, turn, move. With position (10, 0), 90 degrees and scale 2, the point (1, 0)
// becomes (2, 0), then (0, 2), then (10, 2).
Vector3 Transform::ToParentSpace(Vector3 point) const {
    return localPosition_ + Turn(Vector3::Scale(localScale_, point), localRotationZ_);
}

// Undoes the steps of ToParentSpace in reverse order: (10, 2) in that example goes to (0, 2), (2,
// 0) and back to (1, 0).
Vector3 Transform::FromParentSpace(Vector3 point) const {
    return Divide(Turn(point - localPosition_, -localRotationZ_), localScale_);
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    Vector3 p = ToParentSpace(point);
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) p = t->ToParentSpace(p);
    return p;
}

// Recurses to the root first, because the outermost transform has to be undone before those inside
// it.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    return FromParentSpace(parent_ != nullptr ? parent_->InverseTransformPoint(point) : point);
}

// Neither scale nor position enters, so the length is kept.
Vector3 Transform::TransformDirection(Vector3 direction) const { return Turn(direction, rotationZ()); }
Vector3 Transform::InverseTransformDirection(Vector3 direction) const { return Turn(direction, -rotationZ()); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().objects_.Reparent(gameObject(), parent, worldPositionStays);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so it counts as its own child.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw base::ArgumentOutOfRangeException("index", "Transform child out of bounds");
    }
    // Without ended children the index matches the list position and can be used directly.
    if (endedChildren_ == 0) return children_[static_cast<std::size_t>(index)]->transform();
    for (const auto& child : children_) {
        // The index counts down on living children alone: with an ended A before B, index 0 gives
        // B.
        if (child->alive() && index-- == 0) return child->transform();
    }
    throw base::ArgumentOutOfRangeException("index", "Transform child out of bounds");
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        // Takes the first living match in sibling order and never backtracks: of two children
        // named "Panel", just the first is searched for the rest of the path.
        for (const auto& child : at->children_) {
            if (child->alive() && child->name() == name) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
    }
    // An empty path never leaves this transform and gives nullptr, not the transform itself.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const { return gameObject().objects_.SiblingIndex(gameObject()); }

void Transform::SetSiblingIndex(int index) { gameObject().objects_.SetSiblingIndex(gameObject(), index); }

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

}  // namespace engine
