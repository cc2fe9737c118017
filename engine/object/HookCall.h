#pragma once
// Calls one hook of an object on the engine's behalf: an exception is logged
// with the object as context and goes no further, as the engine does for
// every hook.

namespace engine {

class Object;

// Logs the exception being handled, with `context`.
void ReportHookFailure(const Object& context) noexcept;

template <class F>
void CallHook(const Object& context, F&& hook) noexcept {
    try {
        hook();
    } catch (...) {
        ReportHookFailure(context);
    }
}

}  // namespace engine
