/*
 * Turns freeze events into the canvas group's two input flags, staying subscribed from Awake to
 * OnDestroy rather than only while enabled.
 */
#include "game/frame/gui/GUIFreezer.h"

#include "game/frame/events/EventAggregator.h"

namespace DravEngine::GUI {

using Vornak::Events::Aggregators::EventAggregator;

void GUIFreezer::Awake() {
    EventAggregator::OnGUIFreezeStateChanged.Subscribe(this, &GUIFreezer::OnGUIFreezeStateChanged);
}

void GUIFreezer::OnDestroy() {
    EventAggregator::OnGUIFreezeStateChanged.Unsubscribe(this, &GUIFreezer::OnGUIFreezeStateChanged);
}

void GUIFreezer::OnGUIFreezeStateChanged(engine::Component*, const Vornak::Events::EventArgs::FlagEventArgs* e) {
    // An event without arguments leaves the current state as it is.
    if (e != nullptr) SetFreezeState(e->flag);
}

void GUIFreezer::SetFreezeState(bool freezeState) {
    canvasGroup->SetBlocksRaycasts(!freezeState);
    canvasGroup->SetInteractable(!freezeState);
}

}  // namespace DravEngine::GUI
