#pragma once
// Raises `onTrigger` with a fresh event record of the scene's event
// system (the one current when it woke), for editor-wired calls.

#include "engine/events/SerializedEvent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

namespace DravEngine::GUI {

class GUIEventTrigger : public engine::Component {
public:
    engine::SerializedEvent<engine::BaseEventData> onTrigger;

    void OnTrigger();

protected:
    void Awake() override { _eventSystem = engine::EventSystem::current(); }

private:
    engine::Ref<engine::EventSystem> _eventSystem;
};

}  // namespace DravEngine::GUI
