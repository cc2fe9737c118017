#pragma once
// The engine's serialisable event: persistent calls that are data (stored
// with a scene or an asset: a target object, a method name, an argument),
// and listeners added at run time. Invoke calls the persistent calls in
// their order, then the run-time listeners in theirs; an exception from
// one goes to the caller and the rest do not run.
//
// A persistent call whose target is gone, or whose method is not registered
// for the target's type (EventMethods), is skipped with a warning.

#include "base/Event.h"
#include "engine/events/EventMethods.h"
#include "engine/log/Debug.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct PersistentCall {
    enum class Mode : std::int32_t { EventDefined = 0, Void = 1, Object = 2, Int = 3, Float = 4, String = 5, Bool = 6 };
    enum class State : std::int32_t { Off = 0, EditorAndRuntime = 2, RuntimeOnly = 1 };

    Ref<Object> target;
    std::string methodName;
    Mode mode = Mode::Void;
    // The argument of the modes Object to Bool.
    EventMethods::Argument argument;
    State state = State::RuntimeOnly;
};

template <class... Args>
class SerializedEvent {
public:
    std::vector<PersistentCall> persistentCalls;

    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

    template <class F>
        requires std::is_invocable_v<F&, const Args&...>
    base::EventToken AddListener(F&& listener) {
        return runtime_.Add(std::forward<F>(listener));
    }
    bool RemoveListener(base::EventToken token) { return runtime_.Remove(token); }
    // The run-time listeners only; the persistent calls stay.
    void RemoveAllListeners() { runtime_.Clear(); }

    void Invoke(const Args&... args) const {
        for (const PersistentCall& call : persistentCalls) {
            if (call.state != PersistentCall::State::Off) Call(call, args...);
        }
        runtime_.Invoke(args...);
    }

private:
    static void Call(const PersistentCall& call, const Args&... args) {
        Object* target = call.target.get();
        const EventMethods::Call* method = target != nullptr ? EventMethods::Find(*target, call.methodName) : nullptr;
        if (method == nullptr) {
            Debug::LogWarning("A persistent call to '" + call.methodName + "' has no target or no such method.");
            return;
        }
        if (call.mode == PersistentCall::Mode::EventDefined) {
            (*method)(*target, EventArgument(args...));
        } else {
            (*method)(*target, call.mode == PersistentCall::Mode::Void ? EventMethods::Argument() : call.argument);
        }
    }

    // The event's own argument, when it is one of the kinds a call can pass.
    template <class... A>
    static EventMethods::Argument EventArgument(const A&... args) {
        if constexpr (sizeof...(A) == 1 && (std::is_constructible_v<EventMethods::Argument, const A&> && ...)) {
            return EventMethods::Argument(args...);
        } else {
            return {};
        }
    }

    base::Event<Args...> runtime_;
};

}  // namespace engine
