#pragma once
// The 2D physics facade of the running engine: queries into caller buffers
// (WorldQueries2D says the order), the collision matrix, ignored collider
// pairs, and stepping by hand.
//
//   std::array<engine::Ref<engine::Collider2D>, 10> hits;
//   const int n = engine::Physics2D::OverlapCircleNonAlloc(p, 2.0f, hits, mask);

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/QueryFilter2D.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <limits>
#include <span>
#include <string_view>

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr int kDefaultRaycastLayers = QueryFilter2D::kDefaultRaycastLayers;
    static constexpr int kAllLayers = QueryFilter2D::kAllLayers;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static int OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                                     const QueryFilter2D& filter = {});
    // The first of them, or none.
    static Collider2D* OverlapCircle(Vector2 point, float radius, const QueryFilter2D& filter = {});
    // A box of `size` about `point`, turned by `angle` degrees.
    static int OverlapBoxNonAlloc(Vector2 point, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                                  const QueryFilter2D& filter = {});
    static int OverlapPointNonAlloc(Vector2 point, std::span<Ref<Collider2D>> results,
                                    const QueryFilter2D& filter = {});
    static Collider2D* OverlapPoint(Vector2 point, const QueryFilter2D& filter = {});
    static int OverlapCollider(const Collider2D& collider, const QueryFilter2D& filter,
                               std::span<Ref<Collider2D>> results);

    static int CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                  float distance = kInfinity, const QueryFilter2D& filter = {});
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                   const QueryFilter2D& filter = {});
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = kInfinity, const QueryFilter2D& filter = {});
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                const QueryFilter2D& filter = {});

    static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, int mask);
    // Loads the collision matrix from the text asset of that name (LayerCollisionMatrix's form).
    // Throws base::ArgumentException for a missing asset or a layer no layer has.
    static void LoadLayerCollisionMatrix(std::string_view resourceName);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void SyncTransforms();
    // One step of `dt` seconds outside the fixed step.
    static void Simulate(float dt);
};

}  // namespace engine
