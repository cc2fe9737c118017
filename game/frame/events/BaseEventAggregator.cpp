/*
 * Holds events in a queue until the late step delivers them, and runs the registered unsubscribe
 * callbacks at destruction.
 */
#include "game/frame/events/BaseEventAggregator.h"

#include <utility>

namespace DravEngine::Events {

BaseEventAggregator::BaseEventAggregator() { SetExecutionOrder(kDrainExecutionOrder); }

void BaseEventAggregator::AddToQueue(EventContainer container) { _eventsPool.push_back(std::move(container)); }

void BaseEventAggregator::AddUnsubscribeCallback(std::function<void()> unsubscribe) {
    unsubscribeCallbacks.push_back(std::move(unsubscribe));
}

void BaseEventAggregator::Awake() {
    unsubscribeCallbacks.clear();
    _eventsPool.clear();
}

void BaseEventAggregator::OnDestroy() {
    // The list is emptied before the calls, so a callback that registers another cannot disturb
    // this loop; the new entry waits in the member.
    const std::vector<std::function<void()>> callbacks = std::exchange(unsubscribeCallbacks, {});
    for (const std::function<void()>& unsubscribe : callbacks) unsubscribe();
    _eventsPool.clear();
}

void BaseEventAggregator::LateUpdate() {
    // Tests the queue afresh each pass, so a delivery that keeps queueing another event keeps the
    // drain running.
    while (!_eventsPool.empty()) {
        // Off the queue before delivery: a failing delivery never delivers it twice.
        EventContainer head = std::move(_eventsPool.front());
        _eventsPool.pop_front();
        if (head.eventGroup != nullptr) head.force(*head.eventGroup, head.sender.get(), head.e.get());
    }
}

}  // namespace DravEngine::Events
