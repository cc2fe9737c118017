/*
 * Turns pointer events into the button's own events, with `released_` remembering that code ended
 * the press early.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    released_ = false;
    Selectable::OnPointerDown(data);
    onPointerDown_();
}

void Button::OnPointerUp(PointerEventData& data) {
    if (!down_) return;
    Selectable::OnPointerUp(data);
    onPointerUp_();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    // After Release the finger may still lift over the button and bring a click; the flag swallows
    // that one, and the next press clears it.
    if (released_) {
        released_ = false;
        return;
    }
    onClick_();
}

void Button::Release() {
    if (!down_) return;
    released_ = true;
    PointerEventData none;
    OnPointerUp(none);
}

}  // namespace engine
