/*
 * Tests boxes against a camera's planes, stopping at the first plane that has the whole box behind
 * it.
 */
#include "engine/camera/GeometryUtility.h"

#include "engine/camera/Camera.h"

#include <cmath>

namespace engine::GeometryUtility {

void CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& planes) { planes = camera.FrustumPlanes(); }

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    const Vector3 c = bounds.center();
    const Vector3 e = bounds.extents();
    for (const Plane& plane : planes) {
        const Vector3 n = plane.normal;
        // The box's half size along the normal: extents (1, 2, 3) on normal (0, -1, 0) reach 2, so
        // a centre at distance -2 still passes.
        const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (plane.GetDistanceToPoint(c) < -reach) return false;
    }
    return true;
}

}  // namespace engine::GeometryUtility
