#pragma once
// A plane in 3D: the points p with Dot(normal, p) + distance == 0. The
// normal's side is the positive one.

#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through `point`, facing along `inNormal` (normalised here).
    Plane(Vector3 inNormal, Vector3 point);

    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
};

}  // namespace engine
