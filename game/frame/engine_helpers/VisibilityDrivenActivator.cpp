/*
 * Turns the engine's visibility callbacks into activation of one object, chosen afresh at each
 * callback.
 */
#include "game/frame/engine_helpers/VisibilityDrivenActivator.h"

#include "engine/object/GameObject.h"

namespace DravEngine::Helpers {

engine::GameObject* VisibilityDrivenActivator::Switched() const {
    // A target that was given but destroyed yields null, not the activator's own object, so the
    // callbacks then do nothing.
    return target.isSet() ? target.get() : &gameObject();
}

void VisibilityDrivenActivator::OnBecameVisible() {
    if (engine::GameObject* switched = Switched()) switched->SetActive(true);
}

void VisibilityDrivenActivator::OnBecameInvisible() {
    if (engine::GameObject* switched = Switched()) switched->SetActive(false);
}

}  // namespace DravEngine::Helpers
