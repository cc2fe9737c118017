/*
 * Answers what the masks above an object leave visible or clickable, by walking up its parents
 * each time instead of storing a result. The drawing path turns each mask into upright screen
 * bounds and intersects them, while the pointer path tests the point against each rectangle in its
 * own space, so a turned mask can differ between the two. The masks hold no clip state; enabling
 * or disabling one just marks the UI order dirty.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

// Calls `visit` with each active mask above `object`, nearest first, while it answers true.
template <class F>
void ForEachMaskAbove(const GameObject& object, F visit) {
    // The walk starts at the parent, which is why a mask does not clip its own object.
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        const auto* mask = t->gameObject().GetComponent<RectMask2D>();
        if (mask != nullptr && mask->isActiveAndEnabled() && !visit(*mask)) return;
    }
}

}  // namespace

// The maxima are held at or above the minima, so rectangles that miss each other give an empty
// one, not a negative size: x 0..10 with 20..30 gives 20..20.
Rect RectMask2D::Narrowed(Rect a, Rect b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect RectMask2D::ScreenBounds(const RectTransform& rect, const std::function<Vector2(Vector3)>& toScreen) {
    const std::array<Vector3, 4> corners = rect.GetWorldCorners();
    // The bounds start from a real corner, since starting from zero would stretch them to the
    // screen origin.
    Vector2 lo = toScreen(corners[0]);
    Vector2 hi = lo;
    for (const Vector3& corner : corners) {
        const Vector2 s = toScreen(corner);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

std::optional<Rect> RectMask2D::ClipOf(const GameObject& object, const std::function<Vector2(Vector3)>& toScreen) {
    std::optional<Rect> clip;
    ForEachMaskAbove(object, [&](const RectMask2D& mask) {
        const auto* rect = dynamic_cast<const RectTransform*>(&mask.transform());
        if (rect == nullptr) return true;
        const Rect bounds = ScreenBounds(*rect, toScreen);
        clip = clip ? Narrowed(*clip, bounds) : bounds;
        // Going on through every mask is needed because an outer one may cut further.
        return true;
    });
    return clip;
}

bool RectMask2D::Admits(const GameObject& object, Vector2 screenPoint, Vector2 screenSize) {
    bool inside = true;
    ForEachMaskAbove(object, [&](const RectMask2D& mask) {
        const auto* rect = dynamic_cast<const RectTransform*>(&mask.transform());
        const Canvas* canvas = mask.gameObject().GetComponentInParent<Canvas>();
        if (rect == nullptr || canvas == nullptr) return true;
        inside = RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, *canvas, screenSize);
        // The first mask that excludes the point ends the walk.
        return inside;
    });
    return inside;
}

void RectMask2D::BindServices(Engine& engine) { ui_ = &engine.ui(); }

void RectMask2D::OnEnable() { ui_->MarkOrderDirty(); }

void RectMask2D::OnDisable() { ui_->MarkOrderDirty(); }

}  // namespace engine
