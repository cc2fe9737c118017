#pragma once
// Conversions between screen points (pixels, origin bottom-left), world
// points and the local points of a rect transform, for the canvas it is on.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class RectTransform;

class RectTransformUtility {
public:
    // False when the point cannot be brought into the rectangle's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Canvas& canvas,
                                                   Vector2 screenSize, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Canvas& canvas,
                                             Vector2 screenSize);
    static Vector2 WorldToScreenPoint(Vector3 world, const Canvas& canvas, Vector2 screenSize);
    static Vector3 ScreenToWorldPoint(Vector2 screenPoint, const Canvas& canvas, Vector2 screenSize);
};

}  // namespace engine
