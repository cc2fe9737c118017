/*
 * Carries a raise from an event asset to the handlers wired to it. An enabled GameEventListener
 * registers its records with their events; OnEventRaised then runs a record's handlers in list
 * order, and disabling takes the records out. The event keeps bare pointers, so a record must be
 * unregistered before it is destroyed.
 */
#include "framework/observing/GameEvent.h"

#include <algorithm>

namespace Quellix {

void GameEvent::Raise(engine::Object* arg) {
    for (std::size_t index = _Listeners.size(); index-- > 0;) {
        // The size is read again because a listener may remove others: with three, if the one at
        // index 2 removes itself and another, index 1 is past the end and is skipped, and index 0
        // is still called.
        if (index < _Listeners.size()) _Listeners[index]->OnEventRaised(arg);
    }
}

void GameEvent::Register(IGameEventListener* listener) {
    if (listener != nullptr) _Listeners.push_back(listener);
}

void GameEvent::Unregister(IGameEventListener* listener) {
    if (listener == nullptr) return;
    const auto found = std::find(_Listeners.begin(), _Listeners.end(), listener);
    if (found != _Listeners.end()) _Listeners.erase(found);
}

void GameEventInfo::Register() {
    if (GameEvent* const event = Event.get()) event->Register(this);
}

void GameEventInfo::Unregister() {
    if (GameEvent* const event = Event.get()) event->Unregister(this);
}

void GameEventInfo::OnEventRaised(engine::Object* arg) {
    for (const EventRaised& handler : Response) handler(arg);
}

void GameEventListener::OnEnable() {
    for (const auto& info : GameEvents) {
        if (!info) continue;
        info->SceneObject = &gameObject();
        info->Register();
    }
}

void GameEventListener::OnDisable() {
    for (const auto& info : GameEvents) {
        if (info) info->Unregister();
    }
}

}  // namespace Quellix
