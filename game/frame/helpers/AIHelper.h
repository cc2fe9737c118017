#pragma once
// Steering distances of the simulation's bots and critters.

#include "engine/math/Vector2.h"

namespace Vornak::Helpers {

class AIHelper {
public:
    // |A − B|; `normal` becomes (A − B) / distance, or zero when the points
    // are within 10^-5 of each other.
    static float GetDistanceBetweenPoints(engine::Vector2 pointA, engine::Vector2 pointB, engine::Vector2& normal);
};

}  // namespace Vornak::Helpers
