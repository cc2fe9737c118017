#pragma once
// Launch checks for projectiles and leaps that client and server apply alike:
// the target must lie in the world and in a cone ahead of the launcher, at a
// distance clamped between radii that grow with the launcher's size.

#include "engine/math/Vector2.h"

namespace Vornak::Common::Miscellaneous {

class ClientServerHelper {
public:
    ClientServerHelper() = delete;

    // clampedRadius and clampedEndPoint are always written, also when the
    // answer is false.
    static bool CanLaunchProjectile(engine::Vector2 startPoint, engine::Vector2 endPoint,
                                    engine::Vector2 launcherDirection, float launcherNormalizedScale, float angleCone,
                                    float minRadiusFrom, float minRadiusTo, float maxRadiusFrom, float maxRadiusTo,
                                    engine::Vector2 worldSize, float& clampedRadius, engine::Vector2& clampedEndPoint);

    // The distance from start to end clamped to the radii at the launcher's
    // scale; the lower bound wins when the bounds cross.
    static float GetProjectileLaunchRadius(engine::Vector2 startPoint, engine::Vector2 endPoint, float minRadiusFrom,
                                           float minRadiusTo, float maxRadiusFrom, float maxRadiusTo,
                                           float launcherNormalizedScale);

    // Inside the world rectangle centred on the origin, widened by margin;
    // the border counts as inside.
    static bool IsInsideWorld(engine::Vector2 point, engine::Vector2 worldSize, engine::Vector2 margin);

    // Within coneAngleDeg / 2 of direction, seen from center; unbounded in
    // length, and the apex belongs to it.
    static bool IsInsideInfCone(float coneAngleDeg, engine::Vector2 center, engine::Vector2 direction,
                                engine::Vector2 point);
};

}  // namespace Vornak::Common::Miscellaneous
