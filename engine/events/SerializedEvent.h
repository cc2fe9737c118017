#pragma once
// The engine's serialisable event: persistent calls that are data (stored
// with an asset: PersistentCall), and listeners added at run time. Invoke
// calls the persistent calls in their order, then the run-time listeners in
// theirs; an exception from one goes to the caller and the rest do not run.
//
// A call of mode EventDefined passes the event's own arguments to a method
// with those parameter types; the other modes pass nothing or the call's
// stored argument (its kind's default when none is stored). A call whose
// target is gone, or whose method is not registered for the target's type
// and those parameters (EventMethods), is skipped with a warning.
//
// Its field table holds the persistent calls only, so reading it from JSON
// ({"persistentCalls": [...]}) and copying an asset that holds one leave the
// run-time listeners alone. Events deriving from it list it as their base:
//   VORNAK_FIELDS_DERIVED(VoidEvent, engine::SerializedEvent<>, m_IsEnabled)

#include "base/Event.h"
#include "base/FieldTable.h"
#include "engine/events/EventMethods.h"
#include "engine/events/PersistentCall.h"
#include "engine/log/Debug.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

template <class... Args>
class SerializedEvent {
    static_assert(sizeof...(Args) <= EventMethods::kMaxParameters, "an event passes up to four arguments");

public:
    std::vector<PersistentCall> persistentCalls;

    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

    template <class F>
    requires std::is_invocable_v<F&, const Args&...> base::EventToken AddListener(F&& listener) {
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

    VORNAK_FRIEND_FIELD_TABLE(SerializedEvent, VORNAK_FIELD(persistentCalls))

private:
    using Mode = PersistentCall::Mode;

    static void Call(const PersistentCall& call, const Args&... args) {
        Object* const target = call.target.get();
        if (target == nullptr) {
            Debug::LogWarning("A persistent call to '" + call.methodName + "' has no target; it is skipped.");
            return;
        }
        switch (call.mode) {
            case Mode::EventDefined: {
                const std::tuple<const std::remove_cvref_t<Args>&...> values(args...);
                return CallMethod<Args...>(call, *target, &values);
            }
            case Mode::Void: {
                const std::tuple<> none;
                return CallMethod<>(call, *target, &none);
            }
            case Mode::Object: return CallWith<Ref<Object>>(call, *target);
            case Mode::Int: return CallWith<int>(call, *target);
            case Mode::Float: return CallWith<float>(call, *target);
            case Mode::String: return CallWith<std::string>(call, *target);
            case Mode::Bool: return CallWith<bool>(call, *target);
        }
    }

    template <class V>
    static void CallWith(const PersistentCall& call, Object& target) {
        const V* stored = std::get_if<V>(&call.argument);
        const V value = stored != nullptr ? *stored : V{};
        const std::tuple<const V&> values(value);
        CallMethod<V>(call, target, &values);
    }

    template <class... P>
    static void CallMethod(const PersistentCall& call, Object& target, const void* values) {
        const EventMethods::Call* method =
            EventMethods::Find(target, call.methodName, EventMethods::ParametersOf<P...>());
        if (method == nullptr) {
            Debug::LogWarning("A persistent call names the method '" + call.methodName + "', which '" + target.name() +
                                  "' does not have with these parameters; it is skipped.",
                              &target);
            return;
        }
        (*method)(target, values);
    }

    base::Event<Args...> runtime_;
};

}  // namespace engine
