#pragma once
// The base of every event-bus payload. Channels whose payload type is this
// base itself are published with no payload (nullptr).

namespace DravEngine::Events {

class BaseEventArgs {
public:
    virtual ~BaseEventArgs() = default;

protected:
    BaseEventArgs() = default;
    BaseEventArgs(const BaseEventArgs&) = default;
    BaseEventArgs& operator=(const BaseEventArgs&) = default;
};

}  // namespace DravEngine::Events
