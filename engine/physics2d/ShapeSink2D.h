#pragma once
// Where a collider puts its shapes when it is (re)built. Points are in the
// collider's own local space (its offset already added); the world turns
// them into the space of the body they end up on, with the object's scale.

#include "engine/math/Vector2.h"

#include <span>

namespace engine {

class ShapeSink2D {
public:
    virtual ~ShapeSink2D() = default;
    virtual void AddCircle(Vector2 centre, float radius) = 0;
    // Convex, 3 to 8 points, either winding.
    virtual void AddConvex(std::span<const Vector2> points) = 0;
    // A closed outline (solid obstacle): reported on its edges only.
    virtual void AddLoop(std::span<const Vector2> points) = 0;
};

}  // namespace engine
