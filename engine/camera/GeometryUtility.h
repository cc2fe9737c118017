#pragma once
// Tests of shapes against a camera's frustum.

#include "engine/camera/Plane.h"
#include "engine/math/Bounds.h"

#include <array>

namespace engine {

class Camera;

namespace GeometryUtility {

// The six planes of Camera::FrustumPlanes, written into `planes`.
void CalculateFrustumPlanes(const Camera& camera, std::array<Plane, 6>& planes);
// True when the box lies inside or crosses the volume the planes enclose
// (normals inwards): false only when it is wholly behind one plane.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

}  // namespace GeometryUtility
}  // namespace engine
