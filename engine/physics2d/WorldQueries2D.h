#pragma once
// The queries of the 2D world. Each takes the transforms in first
// (PhysicsWorld2D::SyncTransforms), writes into the caller's buffer and
// returns how many it wrote (at most its size). Overlaps come in the order
// the colliders were first enabled; casts nearest first (then that order),
// one hit per collider. Outlines (solid polygon paths) count with their
// inside. A cast starting inside or overlapping a collider hits it at
// distance 0, with the normal against the direction.

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/QueryFilter2D.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <span>
#include <vector>

class b2Shape;
struct b2Transform;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

class WorldQueries2D {
public:
    explicit WorldQueries2D(PhysicsWorld2D& world) : world_(world) {}

    int OverlapCircle(Vector2 point, float radius, std::span<Ref<Collider2D>> results, const QueryFilter2D& filter);
    int OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                   const QueryFilter2D& filter);
    int OverlapPoint(Vector2 point, std::span<Ref<Collider2D>> results, const QueryFilter2D& filter);
    // Others touching `collider`'s shapes; never itself or colliders on its body.
    int OverlapCollider(const Collider2D& collider, const QueryFilter2D& filter, std::span<Ref<Collider2D>> results);

    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                   const QueryFilter2D& filter);
    int Raycast(Vector2 origin, Vector2 direction, float distance, std::span<RaycastHit2D> results,
                const QueryFilter2D& filter);

    // The longest cast: a longer (or infinite) distance is cut to it.
    static constexpr float kMaxCastDistance = 100000.0f;
    // Beyond it a float's spacing exceeds a metre, and Box2D's tree meets sums it asserts on.
    static constexpr float kMaxCoordinate = 1.0e7f;

private:
    bool Passes(const Collider2D& collider, const QueryFilter2D& filter) const;
    std::vector<Collider2D*> Overlapping(const b2Shape& shape, const b2Transform& xf, Vector2 centre,
                                         const QueryFilter2D& filter, const Collider2D* except);
    std::vector<Collider2D*> Containing(Vector2 point, const QueryFilter2D& filter);
    int Write(std::vector<Collider2D*> found, std::span<Ref<Collider2D>> results) const;
    static int Write(std::vector<RaycastHit2D> hits, std::span<RaycastHit2D> results);

    PhysicsWorld2D& world_;
};

}  // namespace engine
