#pragma once
// Calls one hook of an object on the engine's behalf: an exception is logged
// to `log` (the log of the service that calls) with the object as context
// and goes no further, as the engine does for every hook.

namespace engine {

class LogService;
class Object;

// Logs the exception being handled, with `context`.
void ReportHookFailure(LogService& log, const Object& context) noexcept;

template <class F>
void CallHook(LogService& log, const Object& context, F&& hook) noexcept {
    try {
        hook();
    } catch (...) {
        ReportHookFailure(log, context);
    }
}

}  // namespace engine
