#pragma once
// Tries lists of delayed events when the component is enabled and when it is
// disabled: a global event on the runner, any other on this component (which
// is no longer active during its disable hook, so such events of the disable
// list with a delay do not run).

#include <vector>

#include "core/components/Qomponent.h"
#include "core/events/DelayedEvent.h"

namespace Quellix::Ostrel {

class OnEnableRunner : public Qomponent {
public:
    std::vector<DelayedEvent> m_OnEnabled;
    std::vector<DelayedEvent> m_OnDisabled;

protected:
    void OnEnable() override { TryAll(m_OnEnabled); }
    void OnDisable() override { TryAll(m_OnDisabled); }

private:
    void TryAll(std::vector<DelayedEvent>& events) {
        for (DelayedEvent& event : events) {
            if (event.RunsGlobally()) {
                event.TryInvokeOnActiveScene();
            } else {
                event.TryInvokeOn(this);
            }
        }
    }
};

}  // namespace Quellix::Ostrel
