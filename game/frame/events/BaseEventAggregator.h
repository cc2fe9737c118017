#pragma once
// The scene component that owns the bus's deferred events: channels bound to
// it append their AddToQueue records here, and its late-frame step delivers
// them first in first out, those queued during the drain included, so the
// queue is empty when the drain ends. The drain runs in LateUpdate with the
// latest execution order, after every Update, routine, animator step and
// (default-ordered) LateUpdate of the frame; events deferred after it (by an
// end-of-frame routine or an OnEndOfFrame subscriber) wait for the next
// frame's drain.
//
// Destroying it runs its clear-on-destroy list (every bound channel's
// UnsubscribeAll, in binding order) and drops its undelivered events.

#include "engine/object/Component.h"
#include "game/frame/events/EventContainer.h"

#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace DravEngine::Events {

class BaseEventAggregator : public engine::Component {
public:
    static constexpr int INITIAL_EVENT_POOL_CAPACITY = 50;
    // After every other LateUpdate of ordinary order.
    static constexpr int kDrainExecutionOrder = std::numeric_limits<int>::max();

    // Appends one record at the tail of the deferred queue.
    void AddToQueue(EventContainer container);
    // A channel's UnsubscribeAll, run when this aggregator is destroyed.
    void AddUnsubscribeCallback(std::function<void()> unsubscribe);

    int QueuedCount() const { return static_cast<int>(_eventsPool.size()); }

protected:
    BaseEventAggregator();

    // The creation hook: makes both lists.
    void Awake() override;
    // The destruction hook: runs the clear-on-destroy list and drops the queue.
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::vector<std::function<void()>> unsubscribeCallbacks;
    std::deque<EventContainer> _eventsPool;
};

}  // namespace DravEngine::Events
