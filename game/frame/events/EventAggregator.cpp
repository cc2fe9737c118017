#include "game/frame/events/EventAggregator.h"

namespace Vornak::Events::Aggregators {

// Constructed in declaration order at program start; they live for the whole process.
#define VORNAK_DEFINE_CHANNEL(Name, Payload) decltype(EventAggregator::Name) EventAggregator::Name;
VORNAK_EVENT_CHANNELS(VORNAK_DEFINE_CHANNEL)
#undef VORNAK_DEFINE_CHANNEL

#define VORNAK_COUNT_CHANNEL(Name, Payload) +1
static_assert(0 VORNAK_EVENT_CHANNELS(VORNAK_COUNT_CHANNEL) == EventAggregator::kChannelCount);
#undef VORNAK_COUNT_CHANNEL

void EventAggregator::Awake() {
    BaseEventAggregator::Awake();
#define VORNAK_BIND_CHANNEL(Name, Payload) Name.BindAggregator(*this);
    VORNAK_EVENT_CHANNELS(VORNAK_BIND_CHANNEL)
#undef VORNAK_BIND_CHANNEL
}

}  // namespace Vornak::Events::Aggregators
