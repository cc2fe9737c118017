/*
 * Keeps each toggle's state, its check mark and its group in step. A toggle stores its own state
 * first, then has the group turn the others off, then notifies, so with A on, turning B on reports
 * A's false before B's true. The group holds plain pointers, which is why a toggle unregisters
 * when it is destroyed or changes group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = group_.get();
    // The last one on in a group that does not allow switching off stays on.
    if (!on && isOn_ && group != nullptr && !group->allowSwitchOff() && group->ActiveToggles().size() == 1) return;
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* check = graphic_.get()) check->gameObject().SetActive(on);
    if (on && group != nullptr) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged_(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = group;
    if (group != nullptr) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    // A newly given check mark takes on the present state at once, since Set touches it only on a
    // change.
    if (graphic != nullptr) graphic->gameObject().SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.get()) group->Unregister(*this);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Goes by isOn alone, whether or not the toggle's object is active.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_) {
        if (t->isOn()) on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff_;
    // Lifted for the loop, or Toggle::Set would refuse to turn off the last one on; the group's
    // own setting comes back afterwards.
    allowSwitchOff_ = true;
    for (Toggle* t : toggles_) t->Set(false, sendCallback);
    allowSwitchOff_ = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : toggles_) {
        if (t != &toggle && t->isOn()) {
            // Written directly instead of through Set, so neither the rule about the last one on
            // nor another round of group notification comes into play.
            t->isOn_ = false;
            if (Graphic* check = t->graphic()) check->gameObject().SetActive(false);
            if (sendCallback) t->onValueChanged_(false);
        }
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    // A second entry would make a single toggle that is on count as two in ActiveToggles.
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, &toggle); }

}  // namespace engine
