#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Shadow.h"

namespace engine {
namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void Graphic::SetLayoutDirty() const { LayoutRebuilder::MarkLayoutForRebuild(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransformOf(*this); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::HitsScreenPoint(Vector2 screenPoint, Vector2 screenSize) const {
    const Canvas* c = canvas();
    if (c == nullptr) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, *c, screenSize,
                                                                  local)) {
        return false;
    }
    if (!rectTransform().rect().Contains(local)) return false;
    for (const ICanvasRaycastFilter* filter : gameObject().GetComponents<ICanvasRaycastFilter>()) {
        const auto* component = dynamic_cast<const Component*>(filter);
        if (component != nullptr && component->isActiveAndEnabled() &&
            !filter->IsRaycastLocationValid(screenPoint, c->rootCanvas().eventCamera())) {
            return false;
        }
    }
    return RectMask2D::Admits(gameObject(), screenPoint, screenSize);
}

void Graphic::Render(UiPainter& painter, float groupAlpha) {
    Color own = Times(color_, stateTint_);
    own.a *= groupAlpha;
    for (const Shadow* effect : gameObject().GetComponents<Shadow>()) {
        if (!effect->isActiveAndEnabled()) continue;
        Color shadow = effect->effectColor();
        shadow.a *= effect->useGraphicAlpha() ? own.a : groupAlpha;
        for (const Vector2 offset : effect->Offsets()) Paint(painter, shadow, offset);
    }
    Paint(painter, own, {0.0f, 0.0f});
}

}  // namespace engine
