#pragma once
// Conversions between screen points (pixels, origin bottom-left), world
// points and the local points of a rect transform, for the canvas it is on.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class RectTransformUtility {
public:
    // False when the point cannot be brought into the rectangle's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Canvas& canvas,
                                                   Vector2 screenSize, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Canvas& canvas,
                                             Vector2 screenSize);
    // The same through a camera, as the pointer's press camera gives it. Only
    // world-space canvases are seen through one: on a screen-space canvas
    // (screen pixels) the camera is not used; on a world-space one the point
    // goes through the camera onto the rectangle's plane, and without a
    // camera the conversion fails.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static Vector2 WorldToScreenPoint(Vector3 world, const Canvas& canvas, Vector2 screenSize);
    static Vector3 ScreenToWorldPoint(Vector2 screenPoint, const Canvas& canvas, Vector2 screenSize);
};

}  // namespace engine
