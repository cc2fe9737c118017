#pragma once
// One deferred event: the channel it was queued on, its sender and its
// payload, waiting in the aggregator's queue for the late-frame drain.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/frame/events/BaseEventArgs.h"

#include <memory>

namespace DravEngine::Events {

// What every channel is to the deferred queue. The queue delivers through
// the function the channel stored with the record, which knows its payload
// type; so a channel can be declared while its payload type is still only
// declared, and be complete where events are actually sent.
class IEventForcer {
protected:
    IEventForcer() = default;
    ~IEventForcer() = default;
};

struct EventContainer {
    using Forcer = void (*)(IEventForcer& eventGroup, engine::Component* sender, const BaseEventArgs* e);

    IEventForcer* eventGroup = nullptr;
    Forcer force = nullptr;
    // Reads as none at delivery when the sender was destroyed meanwhile.
    engine::Ref<engine::Component> sender;
    std::shared_ptr<const BaseEventArgs> e;
};

}  // namespace DravEngine::Events
