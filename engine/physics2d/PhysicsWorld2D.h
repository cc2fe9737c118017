#pragma once
// The engine's 2D physics world on Box2D: the bodies and colliders of every
// loaded scene, the collision matrix and ignored pairs, and the step that the
// frame's Physics slot runs at each fixed step:
//
//   1. the transforms are taken in (from the engine's change reports, not
//      the user's hasChanged): a moved object (or ancestor) teleports its
//      body or static collider, a rescaled one rebuilds its shapes, a
//      reparented one finds its body again; a changed layer is filtered
//      anew at once;
//   2. MovePosition / MoveRotation become the step's velocity;
//   3. Box2D steps (8 velocity and 3 position iterations, no gravity);
//   4. the poses of awake bodies are written to their transforms (which
//      does not teleport them again);
//   5. the contacts of the step are compared with the last step's, and the
//      enter, stay and exit callbacks are delivered (ContactTracker2D).
//
// One world per engine, made with it and released after the scenes.

#include "engine/math/Bounds.h"
#include "engine/physics2d/ContactTracker2D.h"
#include "engine/physics2d/LayerCollisionMatrix.h"

#include "base/Event.h"

#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class ClockService;
class Collider2D;
class FrameLoop;
class GameObject;
class LayerNames;
class ObjectChanges;
class Rigidbody2D;

class PhysicsWorld2D {
public:
    PhysicsWorld2D(ClockService& clock, FrameLoop& loop, const LayerNames& layers, ObjectChanges& changes);
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // What every collider's shapes are made with.
    static constexpr float kShapeDensity = 1.0f;
    static constexpr float kShapeFriction = 0.4f;
    static constexpr float kShapeRestitution = 0.0f;

    // One step of `dt` seconds (what the Physics slot runs with the fixed step); a step that
    // is not finite is refused with an error line.
    void Simulate(float dt);
    // Step 1 alone; queries run it first.
    void SyncTransforms();

    LayerCollisionMatrix& collisionMatrix() { return matrix_; }
    const LayerCollisionMatrix& collisionMatrix() const { return matrix_; }
    // Loads the collision matrix resource (LayerCollisionMatrix's form).
    void LoadCollisionMatrix(std::string_view json);
    const LayerNames& layers() const { return layers_; }

    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;
    // Whether the step lets the two colliders touch (layers, ignored pair, same body).
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;

    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    b2World& box2d() { return world_; }
    // Colliders in the order they were first enabled.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    ContactTracker2D& contacts() { return contacts_; }
    // Colliders with outlines whose box meets `box`: their inside counts in
    // queries, which Box2D's per-edge boxes do not cover.
    std::vector<Collider2D*> OutlinesIn(const b2AABB& box) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class Filter;
    class ShapeBuilder;

    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider, bool reportExits);
    void Forget(Collider2D& collider);
    void Register(Collider2D& collider);
    void CreateBody(Rigidbody2D& body);
    void ReleaseBody(Rigidbody2D& body);
    void ApplyBodyType(Rigidbody2D& body);
    void ApplyMass(Rigidbody2D& body);
    void ReattachUnder(Rigidbody2D& body);
    Bounds BoundsOf(const Collider2D& collider) const;
    bool ColliderContains(const Collider2D& collider, Vector2 point) const;

    void OnMoved(GameObject& object, bool reparented);
    void OnLayer(GameObject& object);
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider);
    void BeginMoves(float dt);
    void EndMoves();
    void WritePoses();
    void AddKinematicContacts();
    void PlaceOutline(Collider2D& collider);

    static std::uint64_t PairKey(const Collider2D& a, const Collider2D& b);

    ClockService& clock_;
    FrameLoop& loop_;
    ObjectChanges& changes_;
    const LayerNames& layers_;
    b2World world_;
    std::unique_ptr<Filter> filter_;
    LayerCollisionMatrix matrix_;
    std::unordered_set<std::uint64_t> ignoredPairs_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    ContactTracker2D contacts_;
    b2DynamicTree outlines_;
    int outlineCount_ = 0;
    std::uint64_t nextSequence_ = 1;
    bool queriesHitTriggers_ = true;
    base::EventToken slotToken_;
    base::EventToken movedToken_, reparentedToken_, layerToken_;
    // Moved since the last sync; the step's own write-back is not a move.
    std::vector<Rigidbody2D*> movedBodies_;
    std::vector<Collider2D*> movedColliders_;
    bool writingPoses_ = false;
};

}  // namespace engine
