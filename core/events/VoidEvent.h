#pragma once
// An event without argument that can be switched off. Invoke honours the
// switch; the engine event's own Invoke (SerializedEvent<>::Invoke) ignores
// it, for callers that did their own tests.

#include "engine/events/SerializedEvent.h"

namespace Quellix::Ostrel {

class VoidEvent : public engine::SerializedEvent<> {
public:
    VoidEvent() = default;
    virtual ~VoidEvent() = default;

    virtual bool IsEnabled() const { return m_IsEnabled; }
    virtual void SetEnabled(bool enabled) { m_IsEnabled = enabled; }

    // The listeners, when enabled; an error of one reaches the caller.
    void Invoke() const {
        if (m_IsEnabled) engine::SerializedEvent<>::Invoke();
    }

    bool m_IsEnabled = false;
};

}  // namespace Quellix::Ostrel
