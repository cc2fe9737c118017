/*
 * Decides whether a launch is allowed and how far it reaches. The requested point is tested
 * against the world, its distance is clamped between radii interpolated by scale, and its
 * direction is tested against the cone. No state is kept between calls.
 */
#include "protocol/rules/ClientServerHelper.h"

#include "engine/math/Mathf.h"

namespace Vornak::Common::Miscellaneous {

using engine::Mathf;
using engine::Vector2;

bool ClientServerHelper::CanLaunchProjectile(Vector2 startPoint, Vector2 endPoint, Vector2 launcherDirection,
                                             float launcherNormalizedScale, float angleCone, float minRadiusFrom,
                                             float minRadiusTo, float maxRadiusFrom, float maxRadiusTo,
                                             Vector2 worldSize, float& clampedRadius, Vector2& clampedEndPoint) {
    // Set before the world test, so a refusal there still leaves both outputs written.
    clampedRadius = minRadiusFrom;
    clampedEndPoint = endPoint;
    // Both tests take the requested point; the clamped one may lie outside the world.
    if (!IsInsideWorld(endPoint, worldSize, Vector2(0.0f, 0.0f))) return false;
    const float radius = GetProjectileLaunchRadius(startPoint, endPoint, minRadiusFrom, minRadiusTo, maxRadiusFrom,
                                                   maxRadiusTo, launcherNormalizedScale);
    clampedRadius = radius;
    // With radius 0 the requested point stands. Otherwise it moves along its own ray: from (0, 0)
    // towards (6, 8) with radius 5 it becomes (3, 4).
    if (radius > 0.0f) {
        clampedEndPoint = startPoint + (endPoint - startPoint).normalized() * radius;
    }
    return IsInsideInfCone(angleCone, startPoint, launcherDirection, endPoint);
}

float ClientServerHelper::GetProjectileLaunchRadius(Vector2 startPoint, Vector2 endPoint, float minRadiusFrom,
                                                    float minRadiusTo, float maxRadiusFrom, float maxRadiusTo,
                                                    float launcherNormalizedScale) {
    const float scale = Mathf::Clamp01(launcherNormalizedScale);
    // Scale 0 gives the From radius and 1 the To radius; 2 and 6 at scale 0.5 give 4.
    const float minRadius = minRadiusFrom + (minRadiusTo - minRadiusFrom) * scale;
    const float maxRadius = maxRadiusFrom + (maxRadiusTo - maxRadiusFrom) * scale;
    const float distance = (endPoint - startPoint).magnitude();
    if (distance < minRadius) return minRadius;
    if (distance > maxRadius) return maxRadius;
    return distance;
}

bool ClientServerHelper::IsInsideWorld(Vector2 point, Vector2 worldSize, Vector2 margin) {
    // Half the size lies on each side of the origin: width 100 with margin 5 accepts x from -55 to
    // 55.
    return !(point.x > worldSize.x * 0.5f + margin.x || point.x < worldSize.x * -0.5f - margin.x ||
             point.y < worldSize.y * -0.5f - margin.y || point.y > worldSize.y * 0.5f + margin.y);
}

bool ClientServerHelper::IsInsideInfCone(float coneAngleDeg, Vector2 center, Vector2 direction, Vector2 point) {
    const Vector2 v = point - center;
    // The apex has no direction to measure, so it is accepted before the angle is taken.
    if (!(v.sqrMagnitude() > 0.0f)) return true;
    // The engine's angle: 0 when either vector is (nearly) zero.
    const float angle = Vector2::Angle(direction, v.normalized());
    // The cone angle is the full opening: 90 accepts up to 45 degrees on either side.
    return angle <= coneAngleDeg * 0.5f;
}

}  // namespace Vornak::Common::Miscellaneous
