/*
 * Listens for the end of a scene switch for as long as the component lives, and then clears away
 * one configured object.
 */
#include "game/frame/loader/Starter.h"

#include "game/frame/events/EventAggregator.h"
#include "game/frame/global/GameController.h"

namespace DravEngine::Loader {

using Vornak::Events::Aggregators::EventAggregator;

// Subscribing in Awake and unsubscribing the same pair in OnDestroy keeps the event from calling a
// destroyed component.
void Starter::Awake() { EventAggregator::OnPostScenesLoaded.Subscribe(this, &Starter::OnPostScenesLoaded); }

void Starter::OnDestroy() { EventAggregator::OnPostScenesLoaded.Unsubscribe(this, &Starter::OnPostScenesLoaded); }

void Starter::OnPostScenesLoaded(engine::Component*, const Events::BaseEventArgs*) {
    const Vornak::Global::GameController& controller = Vornak::Global::GameController::GetInstance();
    if (controller.NextSceneName() != controller.GUISceneName() && _objectToDelete) {
        engine::Object::Destroy(_objectToDelete.get());
    }
}

}  // namespace DravEngine::Loader
