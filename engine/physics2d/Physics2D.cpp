/*
 * Passes the static calls on to the physics world of the running engine and keeps no state of its
 * own. Queries go through a WorldQueries2D made for the one call; the forms that return a single
 * result run the NonAlloc form on a buffer with one slot. Matrix, ignored pairs and stepping go to
 * the world directly.
 */
#include "engine/physics2d/Physics2D.h"

#include "base/Exceptions.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/WorldQueries2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"

#include <array>
#include <string>

namespace engine {
namespace {

// The engine is looked up anew at each call, so the calls follow whichever engine is current and
// need one to be running.
PhysicsWorld2D& World() { return Engine::Current().physics2d(); }
WorldQueries2D Queries() { return WorldQueries2D(World()); }

}  // namespace

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                                     const QueryFilter2D& filter) {
    return Queries().OverlapCircle(point, radius, results, filter);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, const QueryFilter2D& filter) {
    std::array<Ref<Collider2D>, 1> first;
    // The count is tested before the slot is read: with nothing found the answer is null.
    return OverlapCircleNonAlloc(point, radius, first, filter) > 0 ? first[0].get() : nullptr;
}

int Physics2D::OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                                  const QueryFilter2D& filter) {
    return Queries().OverlapBox(point, size, angle, results, filter);
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Ref<Collider2D>> results, const QueryFilter2D& filter) {
    return Queries().OverlapPoint(point, results, filter);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, const QueryFilter2D& filter) {
    std::array<Ref<Collider2D>, 1> first;
    return OverlapPointNonAlloc(point, first, filter) > 0 ? first[0].get() : nullptr;
}

int Physics2D::OverlapCollider(const Collider2D& collider, const QueryFilter2D& filter,
                               std::span<Ref<Collider2D>> results) {
    return Queries().OverlapCollider(collider, filter, results);
}

int Physics2D::CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance, const QueryFilter2D& filter) {
    // The distance goes before the results here, the other way round from this method's own
    // parameters.
    return Queries().CircleCast(origin, radius, direction, distance, results, filter);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   const QueryFilter2D& filter) {
    std::array<RaycastHit2D, 1> first;
    CircleCastNonAlloc(origin, radius, direction, first, distance, filter);
    // The count is dropped, so the caller must tell a miss from the returned hit itself.
    return first[0];
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                               const QueryFilter2D& filter) {
    return Queries().Raycast(origin, direction, distance, results, filter);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter2D& filter) {
    std::array<RaycastHit2D, 1> first;
    RaycastNonAlloc(origin, direction, first, distance, filter);
    return first[0];
}

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) { World().IgnoreCollision(a, b, ignore); }

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return World().GetIgnoreCollision(a, b);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().collisionMatrix().SetIgnore(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Both layers must already lie in 0 to 31: Collides indexes the masks without the check that
    // SetIgnore and MaskOf make.
    return !World().collisionMatrix().Collides(layerA, layerB);
}

// The 32 bits are passed as a signed int: a layer that collides with all others gives -1, and
// SetLayerCollisionMask turns -1 back into the full mask.
int Physics2D::GetLayerCollisionMask(int layer) { return static_cast<int>(World().collisionMatrix().MaskOf(layer)); }

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
    World().collisionMatrix().SetMask(layer, static_cast<std::uint32_t>(mask));
}

void Physics2D::LoadLayerCollisionMatrix(std::string_view resourceName) {
    const Ref<TextAsset> asset = Resources::Load<TextAsset>(resourceName);
    // Checked before the world is touched, so a missing asset leaves the present matrix in force.
    if (!asset) {
        throw base::ArgumentException("Collision matrix '" + std::string(resourceName) + "' was not found.",
                                      "resourceName");
    }
    // Goes through the world, not straight to the matrix, because the world also refilters the
    // fixtures that exist.
    World().LoadCollisionMatrix(asset->text());
}

bool Physics2D::queriesHitTriggers() { return World().queriesHitTriggers(); }

void Physics2D::SetQueriesHitTriggers(bool hit) { World().SetQueriesHitTriggers(hit); }

void Physics2D::SyncTransforms() { World().SyncTransforms(); }

void Physics2D::Simulate(float dt) { World().Simulate(dt); }

}  // namespace engine
