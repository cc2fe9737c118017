/*
 * Shows the state of a control as a tint on its target graphic. Pointer events and SetInteractable
 * update two flags, down_ and inside_, and each change ends in ApplyState, which picks the colour
 * afresh from the flags and interactability.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    // A target set before Awake is kept.
    if (target_.get() == nullptr) target_ = gameObject().GetComponent<Graphic>();
    ApplyState();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so it does not reappear when the control is enabled again;
    // inside_ stays, as the pointer may still be there.
    if (!interactable) down_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Of(gameObject()).interactable; }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target_ = graphic;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    down_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, so a press cannot stick.
    down_ = false;
    ApplyState();
}

void Selectable::OnDisable() {
    // Both flags are reset so that a disabled control does not come back pressed or highlighted.
    down_ = false;
    inside_ = false;
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* target = target_.get();
    if (target == nullptr) return;
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted.
    const Color tint = !IsInteractable() ? colors.disabledColor
                       : down_           ? colors.pressedColor
                       : inside_         ? colors.highlightedColor
                                         : colors.normalColor;
    target->SetStateTint(tint);
}

}  // namespace engine
