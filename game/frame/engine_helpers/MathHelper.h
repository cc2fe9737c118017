#pragma once
// Integer interpolation for the player's snapshot interpolator. Unlike its
// namesake of the simulation helpers, t is not clamped.

#include "game/frame/helpers/IntegerBlend.h"

namespace DravEngine::Helpers {

class MathHelper {
public:
    // 0 to 10 at 1.5 gives 15; 103 to 100 at 0.5 gives 102.
    static int IntLerp(int a, int b, float t) { return Vornak::Helpers::IntegerBlend(a, b, t); }
};

}  // namespace DravEngine::Helpers
