/*
 * Polls the button each late update and rewrites the colour without a change check.
 */
#include "game/frame/gui/GUIColoredButton.h"

#include "base/Exceptions.h"

namespace DravEngine::GUI {

void GUIColoredButton::LateUpdate() {
    engine::Graphic* graphic = button->targetGraphic();
    if (graphic == nullptr) throw base::NullReferenceException();
    graphic->SetColor(button->interactable() ? normalColor : deactiveColor);
}

void GUIColoredButtonIcon::LateUpdate() {
    // A missing button or icon skips the frame, whereas GUIColoredButton throws when there is no
    // target graphic.
    if (!button || !icon) return;
    icon->SetColor(button->interactable() ? normalColor : deactiveColor);
}

}  // namespace DravEngine::GUI
