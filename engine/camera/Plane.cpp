/*
 * Builds planes with a normalised normal, so GetDistanceToPoint measures in world units.
 */
#include "engine/camera/Plane.h"

namespace engine {

// normal must stay declared before distance, which is computed from it.
Plane::Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, point)) {}

}  // namespace engine
