/*
 * Measures the distance between two points and the unit direction from the second to the first:
 * (3, 4) and (0, 0) give 5 and (0.6, 0.8).
 */
#include "game/frame/helpers/AIHelper.h"

namespace Vornak::Helpers {

float AIHelper::GetDistanceBetweenPoints(engine::Vector2 pointA, engine::Vector2 pointB, engine::Vector2& normal) {
    const engine::Vector2 difference = pointA - pointB;
    const float distance = difference.magnitude();
    normal = distance > 1e-5f ? difference / distance : engine::Vector2::zero;
    return distance;
}

}  // namespace Vornak::Helpers
