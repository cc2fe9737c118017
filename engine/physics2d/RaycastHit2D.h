#pragma once
// One hit of a cast: the collider, where and at what distance it was met,
// and the surface normal there. Reads false when nothing was hit.

#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    // On the hit collider: where the cast met it (for a circle cast the
    // closest point of the collider, also when it overlapped at the start).
    Vector2 point;
    Vector2 normal;
    // For a circle cast: the circle's centre when it met the collider.
    Vector2 centroid;
    float distance = 0.0f;
    // Of the cast's length; 0 for a start inside or overlapping.
    float fraction = 0.0f;

    explicit operator bool() const { return collider.isSet(); }
};

}  // namespace engine
