#pragma once
// An event with one argument that can be switched off, with a second list
// of listeners that take nothing and run after the others. The second list
// belongs to one owner in practice: when the owner of its newest listener
// has been destroyed, none of them runs.

#include <functional>
#include <utility>
#include <vector>

#include "base/FieldTable.h"
#include "engine/events/SerializedEvent.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace Quellix::Ostrel {

template <class T>
class ThingEvent : public engine::SerializedEvent<T> {
public:
    struct VoidListener {
        std::function<void()> call;
        // The engine object the listener belongs to; unset for a free function.
        engine::Ref<engine::Object> owner;
    };

    ThingEvent() = default;
    explicit ThingEvent(bool isEnabled) : m_IsEnabled(isEnabled) {}

    void Invoke(const T& thing) const {
        if (!m_IsEnabled) return;
        engine::SerializedEvent<T>::Invoke(thing);
        if (m_VoidListeners.empty()) return;
        const engine::Ref<engine::Object>& newestOwner = m_VoidListeners.back().owner;
        if (newestOwner.isSet() && !newestOwner) return;
        // A copy: a listener may change the list.
        const std::vector<VoidListener> listeners = m_VoidListeners;
        for (const VoidListener& listener : listeners) listener.call();
    }

    bool m_IsEnabled = false;
    std::vector<VoidListener> m_VoidListeners;

    // Stored with an asset: the persistent calls and the switch; the second
    // list is made at run time only.
    VORNAK_FRIEND_FIELD_TABLE(ThingEvent, VORNAK_BASE(engine::SerializedEvent<T>), VORNAK_FIELD(m_IsEnabled))
};

}  // namespace Quellix::Ostrel
