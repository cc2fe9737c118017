/*
 * Decides whether a screen point hits a drawable UI element, and in which colours the element and
 * its effects are painted. A hit test goes from the canvas and the rectangle on to the filters and
 * masks, and the first refusal ends it. Drawing leaves the geometry to the derived class's Paint,
 * which runs once per shadow offset and then once for the element itself. Enabling and disabling
 * mark both layout and draw order, so the UI system has to be bound before either.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentsOf.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void Graphic::SetLayoutDirty() const { LayoutRebuilder::MarkLayoutForRebuild(gameObject()); }

void Graphic::BindServices(Engine& engine) { ui_ = &engine.ui(); }

void Graphic::OnEnable() {
    SetLayoutDirty();
    ui_->MarkOrderDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
    ui_->MarkOrderDirty();
}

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
    return RaycastFiltersAdmit(screenPoint, *c) && RectMask2D::Admits(gameObject(), screenPoint, screenSize);
}

bool Graphic::RaycastFiltersAdmit(Vector2 screenPoint, const Canvas& canvas) const {
    bool admitted = true;
    ForEachComponentOf<const ICanvasRaycastFilter>(
        gameObject(), [&](const ICanvasRaycastFilter& filter, const Component& component) {
            // A disabled filter admits the point. Each call overwrites `admitted`, so the result
            // relies on the walk ending when this returns false; otherwise a later filter could
            // undo a refusal.
            admitted = !component.isActiveAndEnabled() ||
                       filter.IsRaycastLocationValid(screenPoint, canvas.rootCanvas().eventCamera());
            return admitted;
        });
    return admitted;
}

void Graphic::Render(UiPainter& painter, float groupAlpha) {
    Color own = Times(color_, stateTint_);
    own.a *= groupAlpha;
    for (const Shadow* effect : gameObject().GetComponents<Shadow>()) {
        if (!effect->isActiveAndEnabled()) continue;
        Color shadow = effect->effectColor();
        // own.a already holds the group alpha, so both branches apply it once: with effect,
        // graphic and group alpha all 0.5, the shadow gets 0.125 with the graphic's alpha and 0.25
        // without.
        shadow.a *= effect->useGraphicAlpha() ? own.a : groupAlpha;
        for (const Vector2 offset : effect->Offsets()) Paint(painter, shadow, offset);
    }
    Paint(painter, own, {0.0f, 0.0f});
}

}  // namespace engine
