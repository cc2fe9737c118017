#pragma once
// The checks that refuse bad geometry before it reaches Box2D; each logs
// its refusal with the object as context and returns false.

#include "engine/math/Vector2.h"

#include <span>
#include <vector>

namespace engine {

class Object;

bool CheckRadius(float radius, const Object& context);
bool CheckExtent(Vector2 size, const Object& context);
bool CheckFinite(Vector2 value, const char* what, const Object& context);
bool CheckFinite(float value, const char* what, const Object& context);
// At least three distinct points and an area; `path` names it in the log.
bool CheckPath(std::span<const Vector2> points, int path, const Object& context);

// Twice the signed area (positive counter-clockwise).
float TwiceSignedArea(std::span<const Vector2> points);
// Points closer than Box2D's slop to the one before (or, for the last, to the first) dropped.
std::vector<Vector2> WeldPoints(std::span<const Vector2> points);
bool PathContains(std::span<const Vector2> points, Vector2 point);

}  // namespace engine
