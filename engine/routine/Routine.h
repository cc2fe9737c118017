#pragma once
// A routine written as a C++ coroutine. Each co_await (or co_yield) of a wait
// ends one step; returning ends the routine:
//
//   engine::Routine Spawner::Run() {
//       co_await engine::WaitForSeconds{0.2f};
//       while (alive_) {
//           Spawn();
//           co_yield nullptr;                  // next frame
//       }
//       co_await Fade();                      // a nested routine, to its end
//   }
//   StartCoroutine(Run());
//
// Anything a WaitInstruction can be made from may be awaited: the wait
// structs, nullptr, an enumerator (another Routine, a shared_ptr to an
// IEnumerator), an AsyncOperation, a RoutineHandle. Nothing runs until the
// first MoveNext, which the engine calls inside StartCoroutine. An exception
// leaves the coroutine through MoveNext. Reset is not supported.
//
// Coroutine parameters are copied into the frame, but what references and
// captured `this` point to must outlive the routine; a routine started on a
// component ends (and its frame is destroyed) before the component goes.

#include "base/Coroutine.h"
#include "engine/routine/IEnumerator.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Routine final : public IEnumerator {
public:
    struct promise_type;
    using Handle = base::coro::coroutine_handle<promise_type>;

    struct promise_type {
        WaitInstruction current;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        base::coro::suspend_always initial_suspend() noexcept { return {}; }
        base::coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class W>
        requires std::is_constructible_v<WaitInstruction, W&&> base::coro::suspend_always yield_value(W&& wait) {
            current = WaitInstruction(std::forward<W>(wait));
            return {};
        }
        base::coro::suspend_always yield_value(Routine&& nested) {
            current = WaitInstruction(std::make_shared<Routine>(std::move(nested)));
            return {};
        }

        template <class W>
        requires std::is_constructible_v<WaitInstruction, W&&> base::coro::suspend_always await_transform(W&& wait) {
            return yield_value(std::forward<W>(wait));
        }
        base::coro::suspend_always await_transform(Routine&& nested) { return yield_value(std::move(nested)); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() override { Destroy(); }

    bool MoveNext() override {
        if (!handle_ || handle_.done()) return false;
        handle_.promise().current = WaitInstruction();
        handle_.resume();
        if (handle_.promise().error) {
            std::exception_ptr error = std::exchange(handle_.promise().error, nullptr);
            std::rethrow_exception(error);
        }
        return !handle_.done();
    }

    const WaitInstruction& Current() const override {
        static const WaitInstruction none;
        return handle_ ? handle_.promise().current : none;
    }

    bool done() const { return !handle_ || handle_.done(); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

// A hand-written enumerator handed over by value (not a Routine, which has
// its own overloads), and the shared handle the scheduler runs it through.
template <class E>
concept EnumeratorValue =
    std::is_base_of_v<IEnumerator, std::remove_cvref_t<E>> && !std::is_same_v<std::remove_cvref_t<E>, Routine> &&
    !std::is_lvalue_reference_v<E>;

template <EnumeratorValue E>
EnumeratorPtr ShareEnumerator(E&& enumerator) {
    return std::make_shared<std::remove_cvref_t<E>>(std::forward<E>(enumerator));
}

}  // namespace engine
