/*
 * Writes the toggle's state again on enabling, since changes arriving while the animator's object
 * is inactive are dropped.
 */
#include "game/frame/gui/GUIAnimatedToggle.h"

namespace DravEngine::GUI {

void GUIAnimatedToggle::OnEnable() { animator->SetBool(isSelectedParamName, toggle->isOn()); }

void GUIAnimatedToggle::OnToggleChanged(bool value) {
    if (animator->gameObject().activeInHierarchy()) animator->SetBool(isSelectedParamName, value);
}

}  // namespace DravEngine::GUI
