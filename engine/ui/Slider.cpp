/*
 * Turns a pointer position along the rectangle into a value, and the value into anchors for the
 * fill and the handle. Presses and drags go through FollowPointer and SetNormalizedValue to Set,
 * and the range setters run Set again on the stored value, so they can notify too. BindServices
 * must have supplied ui_ before the first pointer event.
 */
#include "engine/ui/Slider.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetMinValue(float value) {
    min_ = value;
    Set(value_, true);
}
void Slider::SetMaxValue(float value) {
    max_ = value;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }
void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float value, bool notify) {
    // std::clamp needs its low bound not above its high one, so the ends are ordered first; with a
    // minimum of 10 and a maximum of 0, a value of 2.5 is kept and normalizes to 0.75.
    float v = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers_) v = std::nearbyint(v);
    const bool changed = v != value_;
    value_ = v;
    // Value and visuals are both up to date before the event, so a listener reads the new state.
    UpdateVisuals();
    if (changed && notify) onValueChanged_(value_);
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        fill->SetAnchorMin({0.0f, fill->anchorMin().y});
        fill->SetAnchorMax({t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handle_.get()) {
        handle->SetAnchorMin({t, handle->anchorMin().y});
        handle->SetAnchorMax({t, handle->anchorMax().y});
    }
}

void Slider::BindServices(Engine& engine) { ui_ = &engine.ui(); }

void Slider::FollowPointer(const PointerEventData& data) {
    const auto* rt = dynamic_cast<const RectTransform*>(&transform());
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (rt == nullptr || canvas == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, data.position, *canvas, ui_->screenSize(),
                                                                  local))
        return;
    const Rect r = rt->rect();
    // With r.x -50, a width of 200 and local.x 0 this gives 0.25, or 2.5 on a range of 0 to 10;
    // the check avoids dividing by zero.
    if (r.width > 0.0f) SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data);
}

}  // namespace engine
