/*
 * Builds a new event record for each call, so no record is reused between triggers.
 */
#include "game/frame/gui/GUIEventTrigger.h"

namespace DravEngine::GUI {

void GUIEventTrigger::OnTrigger() {
    engine::BaseEventData data;
    data.eventSystem = _eventSystem;
    onTrigger.Invoke(data);
}

}  // namespace DravEngine::GUI
