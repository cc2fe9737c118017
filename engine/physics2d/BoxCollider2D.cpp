/*
 * Hands the sink one convex four-cornered shape around the offset, and rebuilds it when an
 * accepted size is set.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include "engine/physics2d/ShapeChecks2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (!CheckExtent(size, *this)) return;
    size_ = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(ShapeSink2D& sink) const {
    // Half extents: size (2, 1) without offset gives corners from (-1, -0.5) to (1, 0.5).
    const Vector2 h = size_ * 0.5f;
    const Vector2 o = offset();
    const Vector2 corners[] = {o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y),
                               o + Vector2(-h.x, h.y)};
    sink.AddConvex(corners);
}

}  // namespace engine
