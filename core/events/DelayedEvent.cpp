/*
 * Runs an event's listeners after a delay and tracks the one invocation that may be waiting. The
 * TryInvoke forms share the checks in SettledBeforeScheduling, then start InvokeRoutine on a
 * component or on the global runner. m_InvokeHandle records which of these was used, so that
 * TryCancelInvoke can stop it in the matching way. When the wait is over the routine reaches the
 * event through a weak pointer and calls InvokePayload, which clears the handle.
 */
#include "core/events/DelayedEvent.h"

#include <exception>
#include <typeinfo>
#include <utility>

#include "core/log/Qonsole.h"
#include "core/routines/DelayedRoutine.h"
#include "core/scene/ActiveScene.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/routine/Waits.h"

namespace Quellix::Ostrel {

namespace {

// Waits the scaled seconds, then invokes. Written by hand: clang 14 cannot
// build a coroutine here with the fuzzers' instrumentation.
class ScaledInvocation final : public engine::IEnumerator {
public:
    ScaledInvocation(std::weak_ptr<DelayedEvent*> event, float seconds)
        : m_Event(std::move(event)), m_Wait(engine::WaitForSeconds{seconds}) {}

    bool MoveNext() override {
        // The first step only hands out the wait through Current; the second, made once the wait
        // is over, invokes and ends the routine.
        if (!m_Waited) {
            m_Waited = true;
            return true;
        }
        m_Wait = nullptr;
        if (const std::shared_ptr<DelayedEvent*> event = m_Event.lock()) (*event)->InvokePayload();
        return false;
    }
    const engine::WaitInstruction& Current() const override { return m_Wait; }

private:
    std::weak_ptr<DelayedEvent*> m_Event;
    engine::WaitInstruction m_Wait;
    bool m_Waited = false;
};

bool IsActiveAndEnabled(const engine::Component* component) {
    return engine::Object::IsAlive(component) && component->isActiveAndEnabled();
}

}  // namespace

// The cell holds this event's address and is owned by the event alone, so the weak pointers in its
// routines expire when it is destroyed.
DelayedEvent::DelayedEvent() : m_Self(std::make_shared<DelayedEvent*>(this)) {}

// The copy gets a cell of its own and an empty handle: a routine started by the source still finds
// the source, not the copy.
DelayedEvent::DelayedEvent(const DelayedEvent& other)
    : VoidEvent(other),
      m_Context(other.m_Context),
      m_RunInGlobalContext(other.m_RunInGlobalContext),
      m_ScaledTime(other.m_ScaledTime),
      m_Delay(other.m_Delay),
      m_Self(std::make_shared<DelayedEvent*>(this)) {}

// m_InvokeHandle and m_Self stay as they are, so an invocation already pending here still comes
// and calls the newly assigned listeners.
DelayedEvent& DelayedEvent::operator=(const DelayedEvent& other) {
    if (this != &other) {
        VoidEvent::operator=(other);
        m_Context = other.m_Context;
        m_RunInGlobalContext = other.m_RunInGlobalContext;
        m_ScaledTime = other.m_ScaledTime;
        m_Delay = other.m_Delay;
    }
    return *this;
}

DelayedEvent::~DelayedEvent() = default;

bool DelayedEvent::SettledBeforeScheduling(bool& answer) {
    // A second request while one is pending is refused; it neither restarts nor extends the wait.
    if (!m_IsEnabled || IsPending()) {
        answer = false;
        return true;
    }
    // Strictly below: the default delay of exactly one frame is scheduled, not invoked here.
    if (m_Delay < TimeInterval::Frame) {
        // An error of a listener reaches the caller on this path, whereas InvokePayload catches
        // it.
        engine::SerializedEvent<>::Invoke();
        answer = true;
        return true;
    }
    return false;
}

bool DelayedEvent::TryInvoke() {
    bool answer = false;
    if (SettledBeforeScheduling(answer)) return answer;
    if (!m_RunInGlobalContext) {
        engine::Object* const context = m_Context.get();
        if (context == nullptr) return false;
        // A data asset cannot host a coroutine, so it falls through to the global runner and
        // serves as the key there. Another context must be an active and enabled component, or the
        // request fails.
        if (dynamic_cast<engine::ScriptableObject*>(context) == nullptr) {
            auto* const host = dynamic_cast<engine::Component*>(context);
            if (host == nullptr || !host->isActiveAndEnabled()) return false;
            return ScheduleOn(*host);
        }
    }
    return ScheduleGlobally();
}

bool DelayedEvent::TryInvokeOnActiveScene() {
    bool answer = false;
    if (SettledBeforeScheduling(answer)) return answer;
    return ScheduleGlobally();
}

bool DelayedEvent::TryInvokeOn(engine::Component* component) {
    bool answer = false;
    if (SettledBeforeScheduling(answer)) return answer;
    if (!IsActiveAndEnabled(component)) return false;
    // The exact type is compared, so a class derived from ActiveScene would be treated as an
    // ordinary host.
    if (typeid(*component) == typeid(ActiveScene)) return ScheduleUnderNewKey();
    return ScheduleOn(*component);
}

bool DelayedEvent::ScheduleGlobally() {
    // A refusal (while quitting) leaves the event pending all the same.
    if (m_Context) {
        ActiveScene::Routines().Run(InvokeRoutine(), m_Context);
        m_InvokeHandle = m_Context;
        return true;
    }
    return ScheduleUnderNewKey();
}

bool DelayedEvent::ScheduleUnderNewKey() {
    std::string key;
    ActiveScene::Routines().RunWithGuid(InvokeRoutine(), key);
    m_InvokeHandle = std::move(key);
    return true;
}

bool DelayedEvent::ScheduleOn(engine::Component& host) {
    // Pending before the start: the routine's first step runs inside it.
    m_InvokeHandle = OnComponent{engine::Ref<engine::Component>(host), {}};
    engine::RoutineHandle routine = host.StartCoroutine(InvokeRoutine());
    // If the payload already ran inside StartCoroutine, the handle is back to none and must stay
    // so; otherwise the event would look pending with nothing left to run.
    if (auto* pending = std::get_if<OnComponent>(&m_InvokeHandle)) pending->routine = std::move(routine);
    return true;
}

engine::EnumeratorPtr DelayedEvent::InvokeRoutine() {
    if (m_ScaledTime) {
        return ScaledInvokeRoutine(m_Delay.FSeconds());
    }
    std::weak_ptr<DelayedEvent*> self = m_Self;
    return std::make_shared<DelayedRoutine>(
        [self = std::move(self)] {
            if (const std::shared_ptr<DelayedEvent*> event = self.lock()) (*event)->InvokePayload();
        },
        m_Delay);
}

engine::EnumeratorPtr DelayedEvent::ScaledInvokeRoutine(float seconds) {
    return std::make_shared<ScaledInvocation>(m_Self, seconds);
}

void DelayedEvent::InvokePayload() {
    try {
        engine::SerializedEvent<>::Invoke();
    } catch (...) {
        Qonsole::NFE(std::current_exception(), m_Context);
    }
    // Cleared after the listeners and also after a failure. While they run the event still counts
    // as pending, so a listener that calls TryInvoke on it gets false.
    m_InvokeHandle = std::monostate{};
}

bool DelayedEvent::TryCancelInvoke() {
    // The handle is emptied before any test, so the event is no longer pending afterwards even
    // when the answer is false. True means that the runner or the host was told to stop the
    // routine.
    InvokeHandle handle = std::exchange(m_InvokeHandle, std::monostate{});
    if (std::holds_alternative<std::monostate>(handle)) return false;
    if (const auto* context = std::get_if<engine::Ref<engine::Object>>(&handle)) {
        if (!*context) return false;
        ActiveScene::Routines().Halt(*context);
        return true;
    }
    if (const auto* key = std::get_if<std::string>(&handle)) {
        ActiveScene::Routines().Halt(*key);
        return true;
    }
    const OnComponent& pending = std::get<OnComponent>(handle);
    engine::Component* const host = pending.host.get();
    // With the host gone, disabled or inactive there is no stop call, and the answer is false.
    if (!IsActiveAndEnabled(host)) return false;
    host->StopCoroutine(pending.routine);
    return true;
}

}  // namespace Quellix::Ostrel
