/*
 * Composes a capsule from two circles and a connecting box, or one circle when there is no length
 * left between the ends.
 */
#include "engine/physics2d/CapsuleCollider2D.h"

#include "engine/physics2d/ShapeChecks2D.h"

#include <algorithm>

namespace engine {

void CapsuleCollider2D::SetSize(Vector2 size) {
    if (!CheckExtent(size, *this)) return;
    size_ = size;
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    Rebuild();
}

void CapsuleCollider2D::BuildShapes(ShapeSink2D& sink) const {
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const float across = vertical ? size_.x : size_.y;
    const float along = vertical ? size_.y : size_.x;
    const float radius = across * 0.5f;
    // Distance from the offset to each circle's centre: size (0.5, 1) standing gives radius 0.25
    // and half 0.25. The clamp stops a short capsule from going negative.
    const float half = std::max(along * 0.5f - radius, 0.0f);
    const Vector2 axis = vertical ? Vector2(0.0f, half) : Vector2(half, 0.0f);
    const Vector2 o = offset();
    // Returning here avoids two coincident circles and a box of no area.
    if (half <= 0.0f) return sink.AddCircle(o, radius);
    sink.AddCircle(o + axis, radius);
    sink.AddCircle(o - axis, radius);
    const Vector2 side = vertical ? Vector2(radius, 0.0f) : Vector2(0.0f, radius);
    const Vector2 corners[] = {o - axis - side, o - axis + side, o + axis + side, o + axis - side};
    sink.AddConvex(corners);
}

}  // namespace engine
