/*
 * Supplies a single circle at the offset, and rebuilds it after CheckRadius has accepted a new
 * radius.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/physics2d/ShapeChecks2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (!CheckRadius(radius, *this)) return;
    radius_ = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(ShapeSink2D& sink) const { sink.AddCircle(offset(), radius_); }

}  // namespace engine
