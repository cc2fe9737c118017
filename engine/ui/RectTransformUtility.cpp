#include "engine/ui/RectTransformUtility.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
Vector2 RectTransformUtility::WorldToScreenPoint(Vector3 world, const Canvas& canvas, Vector2 screenSize) {
    const RenderView* view = canvas.worldView();
    return view != nullptr ? view->WorldToScreen(world, screenSize) : Vector2(world.x, world.y);
}

Vector3 RectTransformUtility::ScreenToWorldPoint(Vector2 screenPoint, const Canvas& canvas, Vector2 screenSize) {
    const RenderView* view = canvas.worldView();
    return view != nullptr ? view->ScreenToWorld(screenPoint, screenSize) : Vector3(screenPoint.x, screenPoint.y, 0.0f);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Canvas& canvas, Vector2 screenSize, Vector2& localPoint) {
    const Vector3 scale = rect.transform().lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const Vector3 world = ScreenToWorldPoint(screenPoint, canvas, screenSize);
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Canvas& canvas, Vector2 screenSize) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, canvas, screenSize, local) && rect.rect().Contains(local);
}

}  // namespace engine
