#pragma once
// The base of the 2D colliders. A collider puts its shapes on the
// Rigidbody2D of its own object or the nearest active ancestor; with none it
// is static, on a body of its own at its object's place.
//
// Shapes exist while the collider is active and enabled. Geometry changes
// (size, radius, offset, paths, trigger flag) rebuild them at once; moves,
// scale and layer changes of the objects are taken in at the next step or
// query.
//
// Leaving contact: when a touching collider is disabled, deactivated or
// destroyed, the exit callbacks go out at once (from its OnDisable), exactly
// once, and the pair is forgotten; handlers of that exit still see the
// leaving collider alive. Both sides hear it when only the collider is
// disabled; when its object is deactivated or destroyed, only the other
// side does (an inactive or dying object's components get no contact hooks).
// Torn down with its engine (no hooks), it leaves silently.

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/ShapeSink2D.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The body it is on; none when static.
    Rigidbody2D* attachedRigidbody() const;
    // The world box around its shapes (z: its object's); empty while it has none.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    // Number of Box2D shapes it is made of at the moment.
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

protected:
    Collider2D() = default;

    // Puts the current shapes into `sink`; refuses bad geometry with a log line.
    virtual void BuildShapes(ShapeSink2D& sink) const = 0;
    // Solid area that the shapes report only by their edges (outlines).
    virtual bool EnclosesPoint(Vector2 /*localPoint*/) const { return false; }
    // Rebuilds the shapes after a geometry change.
    void Rebuild();

    void BindServices(Engine& engine) final;
    void Awake() final {}
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final {}

private:
    friend class PhysicsWorld2D;
    // The inside of outlines at a world point (while it has shapes).
    bool OutlineEncloses(Vector2 point) const;

    friend class ContactTracker2D;
    friend class WorldQueries2D;

    // Its object's engine's world, from the moment it is added to the object.
    PhysicsWorld2D* world_ = nullptr;
    bool isTrigger_ = false;
    Vector2 offset_;

    // Filled by the world.
    std::uint64_t sequence_ = 0;
    bool registered_ = false;
    b2Body* body_ = nullptr;
    bool ownsBody_ = false;
    Ref<Rigidbody2D> rigidbody_;
    std::vector<b2Fixture*> fixtures_;
    Vector3 builtScale_;
    Vector3 builtRelativePosition_;
    float builtRelativeRotation_ = 0.0f;
    int filteredLayer_ = 0;
    int outlineProxy_ = -1;
    bool moved_ = false;
    bool reparented_ = false;
};

}  // namespace engine
