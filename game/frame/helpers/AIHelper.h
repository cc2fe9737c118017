#pragma once
// Steering distances of the simulation's bots and critters.

#include "engine/math/Vector2.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace Vornak::Helpers {

class AIHelper {
public:
    // The gap between two creature bodies: their distance less the sum of
    // their bounds' half-widths along x, 0 when they touch or overlap;
    // positive infinity when either is missing. `normal` becomes the unit
    // direction from body 2 to body 1 (zero when they are within 10^-5).
    static float GetDistanceBetweenCreatureCircles(const engine::Collider2D* creatureBody1,
                                                   const engine::Collider2D* creatureBody2, engine::Vector2& normal);
    // |A − B|; `normal` becomes (A − B) / distance, or zero when the points
    // are within 10^-5 of each other.
    static float GetDistanceBetweenPoints(engine::Vector2 pointA, engine::Vector2 pointB, engine::Vector2& normal);
};

}  // namespace Vornak::Helpers
