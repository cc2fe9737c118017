#pragma once
// Raises an event on the engine's behalf: an exception from a listener is
// logged and goes no further (the listeners after it do not run, as with
// any base::Event).

#include "engine/log/LogService.h"

#include <exception>

namespace engine {

template <class Event, class... Args>
void InvokeLogged(LogService& log, const Event& event, const Args&... args) noexcept {
    try {
        event.Invoke(args...);
    } catch (...) {
        try {
            log.WriteException(std::current_exception());
        } catch (...) {
        }
    }
}

}  // namespace engine
