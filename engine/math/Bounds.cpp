/*
 * Answers containment, overlap and distance for the box, and grows it. The queries derive the two
 * corners from centre and extents on each call, and growing goes back through SetMinMax, so no
 * corner is stored that could fall out of step.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

namespace engine {

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return !(point.x < lo.x || point.x > hi.x || point.y < lo.y || point.y > hi.y || point.z < lo.z || point.z > hi.z);
}

void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center_ - bounds.extents_);
    // Builds on the box already grown by the first corner; the two opposite corners are enough to
    // cover the other box.
    Encapsulate(bounds.center_ + bounds.extents_);
}

bool Bounds::Intersects(const Bounds& bounds) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = bounds.min();
    const Vector3 otherHi = bounds.max();
    // The boxes must overlap on all three axes; a gap on one is enough to separate them.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const { return (point - ClosestPoint(point)).sqrMagnitude(); }

}  // namespace engine
