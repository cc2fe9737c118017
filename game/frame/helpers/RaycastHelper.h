#pragma once
// Allocation-free 2D overlap queries of the simulation. Every query writes
// into one shared buffer of 10 collider slots: main thread only, and a
// query's hits must be used (or filtered into a list) before the next query.
// A query touching more than 10 colliders reports the first 10 the physics
// engine gives.

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/Collider2D.h"

#include <span>
#include <string>
#include <vector>

namespace Vornak::Helpers {

struct RaycastResult {
    // Hits written; only the first Count entries of Colliders belong to this query.
    int Count = 0;
    // The shared buffer.
    std::span<const engine::Ref<engine::Collider2D>> Colliders;
};

class RaycastHelper {
public:
    static constexpr int kResultsSize = 10;

    static RaycastResult OverlapCircle(engine::Vector2 position, float radius, int layer);
    // A box of `size` about `point`, turned by `angle` degrees.
    static RaycastResult OverlapBox(engine::Vector2 point, engine::Vector2 size, float angle, int layerMask);

    // Copies the usable hits among the first `count` of `haystack` into
    // `result` (cleared first) and answers its size: colliders that exist,
    // whose object's tag is none of `filterOutTag`, that are not on
    // `needle`'s own object nor on or below its transform. Nothing is
    // touched for no hits; a missing `result` is logged and gives 0.
    static int FilterCollider2D(int count, std::span<const engine::Ref<engine::Collider2D>> haystack,
                                const engine::Collider2D& needle, std::vector<engine::Ref<engine::Collider2D>>* result,
                                std::span<const std::string> filterOutTag);

private:
    static std::span<engine::Ref<engine::Collider2D>> Results();
};

}  // namespace Vornak::Helpers
