#pragma once
// A hit-test filter: the element takes a pointer only inside a 2D collider
// (the given one, else the one on its own object). The point is brought
// onto the element's plane through the event camera.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace DravEngine::GUI {

class GUICustomCollider : public engine::Component, public engine::ICanvasRaycastFilter {
public:
    engine::Ref<engine::Collider2D> collider;

    // False also when there is no collider to ask.
    bool IsRaycastLocationValid(engine::Vector2 screenPos, const engine::Camera* eventCamera) const override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace DravEngine::GUI
