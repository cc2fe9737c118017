/*
 * Keeps two lists of objects in step with a toggle, by listening to its value changes between
 * Awake and OnDestroy.
 */
#include "game/frame/gui/GUIToggleActivator.h"

namespace DravEngine::GUI {
namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const engine::Ref<engine::GameObject>& object : objects) {
        // Empty entries in a list are skipped.
        if (object) object->SetActive(active);
    }
}

}  // namespace

void GUIToggleActivator::Awake() {
    if (!toggle) return;
    _listening = toggle->onValueChanged().Add([this](bool value) { OnToggleValueChanged(value); });
    // The event reports later changes only, so the toggle's present value is applied here once.
    UpdateObjectsActivation(toggle->isOn());
}

void GUIToggleActivator::OnDestroy() {
    if (toggle) toggle->onValueChanged().Remove(_listening);
}

void GUIToggleActivator::UpdateObjectsActivation(bool toggleValue) {
    SetAll(activeObjectsOnActivate, false);
    SetAll(activeObjectsOnDeactivate, false);
    SetAll(toggleValue ? activeObjectsOnActivate : activeObjectsOnDeactivate, true);
}

}  // namespace DravEngine::GUI
