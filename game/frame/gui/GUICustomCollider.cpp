/*
 * Projects the pointer onto the element's plane and asks a 2D collider whether it covers that
 * point; whatever is missing on the way counts as a miss.
 */
#include "game/frame/gui/GUICustomCollider.h"

#include "engine/ui/RectTransformUtility.h"

namespace DravEngine::GUI {

void GUICustomCollider::Awake() {
    _collider = GetComponent<engine::Collider2D>();
    // The cast gives null when the object's transform is not a RectTransform, and every hit test
    // then fails.
    _rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform()));
}

bool GUICustomCollider::IsRaycastLocationValid(engine::Vector2 screenPos, const engine::Camera* eventCamera) const {
    const engine::RectTransform* rect = _rectTransform.get();
    if (rect == nullptr) return false;
    engine::Vector3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPos, eventCamera, world)) {
        return false;
    }
    const engine::Collider2D* shape = collider ? collider.get() : _collider.get();
    return shape != nullptr && shape->OverlapPoint({world.x, world.y});
}

}  // namespace DravEngine::GUI
