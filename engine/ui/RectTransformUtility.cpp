/*
 * Converts points in two ways: through the render view of a given canvas, or through a camera with
 * the canvas looked up from the rectangle. Both reach a world point first and then use the
 * rectangle's inverse transform for the local one. Where no view applies, screen pixels and world
 * units are the same numbers. The functions keep no state, and failure is reported by the bool
 * results.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
Vector2 RectTransformUtility::WorldToScreenPoint(Vector3 world, const Canvas& canvas, Vector2 screenSize) {
    const RenderView* view = canvas.worldView();
    // Without a world view the point passes through unchanged apart from its z, which is dropped.
    return view != nullptr ? view->WorldToScreen(world, screenSize) : Vector2(world.x, world.y);
}

Vector3 RectTransformUtility::ScreenToWorldPoint(Vector2 screenPoint, const Canvas& canvas, Vector2 screenSize) {
    const RenderView* view = canvas.worldView();
    return view != nullptr ? view->ScreenToWorld(screenPoint, screenSize) : Vector3(screenPoint.x, screenPoint.y, 0.0f);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Canvas& canvas, Vector2 screenSize,
                                                              Vector2& localPoint) {
    const Vector3 scale = rect.transform().lossyScale();
    // A zero scale flattens the rectangle, so no inverse exists on that axis. The output is left
    // unwritten, and callers must check the result before reading it.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const Vector3 world = ScreenToWorldPoint(screenPoint, canvas, screenSize);
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    const Canvas* canvas = rect.gameObject().GetComponentInParent<Canvas>();
    // The root canvas decides, so a nested canvas follows the mode of the one it sits in; a
    // rectangle under no canvas is treated as screen space.
    if (canvas == nullptr || canvas->rootCanvas().isScreenSpace()) {
        // Taking z from the rectangle keeps the point at its depth, which makes the result usable
        // as a position for that object.
        worldPoint = {screenPoint.x, screenPoint.y, rect.transform().position().z};
        return true;
    }
    if (camera == nullptr) return false;
    // Orthographic: every depth maps to the same x and y; the plane gives z.
    const Vector3 onNear = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    worldPoint = {onNear.x, onNear.y, rect.transform().position().z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    const Vector3 scale = rect.transform().lossyScale();
    // Tested before the conversion, so a flattened rectangle fails on either kind of canvas.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Canvas& canvas, Vector2 screenSize) {
    Vector2 local;
    // The test runs in local space, where the rectangle is upright even when the object is turned
    // or scaled. The order matters: the local point is read after the conversion has succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, canvas, screenSize, local) &&
           rect.rect().Contains(local);
}

}  // namespace engine
