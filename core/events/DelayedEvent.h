#pragma once
// A switchable event invoked after a delay, on a host: a component that runs
// the waiting routine, or the global runner (ActiveScene::Routines) under the
// context object or a generated key. One invocation is pending at a time; a
// delay below one frame invokes at once. The pending invocation runs even if
// the event is switched off meanwhile, and ends the pending state whether its
// listeners succeed or fail (a failure is reported, not raised). A routine
// that ends without invoking (its host went away, its key was halted)
// leaves the event pending until TryCancelInvoke.
//
// A copy takes the settings and listeners, not the pending state. A routine
// that outlives its event does nothing.

#include <memory>
#include <string>
#include <variant>

#include "base/FieldTable.h"
#include "core/events/VoidEvent.h"
#include "core/time/TimeInterval.h"
#include "core/time/TimeIntervalField.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/routine/IEnumerator.h"
#include "engine/routine/RoutineHandle.h"

namespace Quellix::Ostrel {

class DelayedEvent : public VoidEvent {
public:
    static constexpr bool DEFAULT_SCALED_TIME = false;

    DelayedEvent();
    DelayedEvent(const DelayedEvent& other);
    DelayedEvent& operator=(const DelayedEvent& other);
    ~DelayedEvent() override;

    bool RunsGlobally() const { return m_RunInGlobalContext; }
    bool IsPending() const { return !std::holds_alternative<std::monostate>(m_InvokeHandle); }

    // Invokes now or schedules on the host the settings choose.
    bool TryInvoke();
    bool TryInvokeOnActiveScene();
    // Schedules on `component`: a live one that is active and enabled.
    bool TryInvokeOn(engine::Component* component);
    bool TryCancelInvoke();

    // Waits m_Delay (frames, or real or scaled time), then InvokePayload.
    engine::EnumeratorPtr InvokeRoutine();
    engine::EnumeratorPtr ScaledInvokeRoutine(float seconds);
    // The listeners, whatever the switch says; errors are reported with the context.
    void InvokePayload();

    // The host, or the key on the global runner (a data asset).
    engine::Ref<engine::Object> m_Context;
    bool m_RunInGlobalContext = false;
    bool m_ScaledTime = DEFAULT_SCALED_TIME;
    TimeInterval m_Delay = TimeInterval::Frame;

private:
    struct OnComponent {
        engine::Ref<engine::Component> host;
        engine::RoutineHandle routine;
    };
    // None; the context (its key on the global runner); a generated key; or the host's routine.
    using InvokeHandle = std::variant<std::monostate, engine::Ref<engine::Object>, std::string, OnComponent>;

    // The checks every TryInvoke form starts with; true when they settled the answer.
    bool SettledBeforeScheduling(bool& answer);
    bool ScheduleGlobally();
    // On the global runner under a generated key.
    bool ScheduleUnderNewKey();
    bool ScheduleOn(engine::Component& host);

    InvokeHandle m_InvokeHandle;
    // What the routines hold to find their event (or know it is gone).
    std::shared_ptr<DelayedEvent*> m_Self;
};

// Stored with an asset: the switch, the persistent calls and the settings; the
// context is a resource reference (a component in a scene cannot be named).
VORNAK_FIELDS_DERIVED(DelayedEvent, VoidEvent, m_Context, m_RunInGlobalContext, m_ScaledTime, m_Delay)

}  // namespace Quellix::Ostrel
