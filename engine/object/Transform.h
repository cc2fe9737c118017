#pragma once
// The place of a scene object: position, rotation about z in degrees and
// scale, relative to its parent, and the ordered children. Every scene
// object has exactly one, the first of its components, made with the object
// (GameObject::Create<RectTransform> chooses a derived type); it cannot be
// added or destroyed alone. A transform has no per-frame hooks.
//
// Changes are reported to the engine's services through ObjectChanges (the
// object's own and its descendants' moves, reparenting, child order); the
// user's hasChanged flag is theirs alone.
//
// World values compose parent by parent: a point is scaled, turned about z
// and moved by each transform from the object up to the root. Rotation about
// x and y is not kept (a 2D game); Euler angles read back 0 there and are
// ignored when set.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/TransformMaker.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Vector3 position() const;
    void SetPosition(Vector3 position);

    // Degrees about z, relative to the parent (as set) and in the world
    // (the sum up to the root); eulerAngles read 0..360.
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees);
    float rotationZ() const;
    void SetRotationZ(float degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Quaternion localRotation() const;
    void SetLocalRotation(const Quaternion& rotation);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    // Turns by the z angle (degrees); x and y are ignored.
    void Rotate(Vector3 eulers);
    void Rotate(float xDegrees, float yDegrees, float zDegrees);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);
    // The product of the scales up to the root.
    Vector3 lossyScale() const;

    // The object's local y and x axes in the world.
    Vector3 up() const;
    Vector3 right() const;
    // Turns the object so that its up axis points along `direction` (in the xy plane).
    void SetUp(Vector3 direction);

    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    // One step of each, for a walk that carries a point down or up the tree itself.
    Vector3 ToParentSpace(Vector3 point) const;    // this object's local space to the parent's
    Vector3 FromParentSpace(Vector3 point) const;  // the parent's space to this object's
    Vector3 TransformDirection(Vector3 direction) const;
    Vector3 InverseTransformDirection(Vector3 direction) const;

    Transform* parent() const { return parent_; }
    // Moves the object under `parent` (none: to the root of the scene it is
    // in), at the end of the new parent's children. With worldPositionStays
    // the world position, rotation and scale are kept, otherwise the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    // Children destroyed in the current destruction pass no longer count.
    int childCount() const { return static_cast<int>(children_.size()) - endedChildren_; }
    // Throws base::ArgumentOutOfRangeException outside 0..childCount-1.
    Transform& GetChild(int index) const;
    // A descendant by a path of child names ("Panel/Button"); nullptr if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Set by every change of position, rotation, scale or parent; cleared by the caller.
    bool hasChanged() const { return hasChanged_; }
    void SetHasChanged(bool changed) { hasChanged_ = changed; }

protected:
    // After the local position was set (a derived transform keeps its own layout in step).
    virtual void LocalPositionSet() {}

private:
    friend class ObjectSystem;
    friend class GameObject;

    // A transform has no hooks (it is not a behaviour): none is called, and
    // a derived transform cannot override them.
    void Awake() final {}
    void OnEnable() final {}
    void Start() final {}
    void FixedUpdate() final {}
    void Update() final {}
    void LateUpdate() final {}
    void OnGUI() final {}
    void OnDisable() final {}
    void OnDestroy() final {}

    // A change of the local values: the user's flag, and the engine's report
    // of this object's and its descendants' move.
    void Touch();

    Transform* parent_ = nullptr;
    // The children, owned here in sibling order.
    std::vector<std::unique_ptr<GameObject>> children_;
    // Those of them whose life has ended while a destruction batch keeps them
    // in the list (ObjectSystem::DestructionBatch): skipped by the queries.
    int endedChildren_ = 0;
    Vector3 localPosition_;
    float localRotationZ_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    bool hasChanged_ = false;
};

}  // namespace engine
