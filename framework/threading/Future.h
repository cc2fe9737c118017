#pragma once
// A function run on a worker thread whose outcome reaches callbacks on the
// main thread (through GlobalDispatcher).
//
//   auto future = Quellix::Future<bool>::Make();
//   future->Process([] { return WriteTheFile(); })
//          .OnComplete([](Quellix::IFuture<bool>& f) { if (!f.Error()) use(f.Value()); });
//
// A future is processed once. The worker writes the outcome before the state
// (release), and the main thread reads the state before the outcome
// (acquire). The callback lists are touched on the main thread only. The
// worker keeps the future alive until its callbacks have been flushed.

#include "base/Exceptions.h"
#include "engine/threads/ThreadService.h"
#include "framework/Delegate.h"
#include "framework/threading/GlobalDispatcher.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quellix {

enum class FutureState : std::int32_t { Pending = 0, Processing = 1, Success = 2, Error = 3 };

template <class T>
class IFuture {
public:
    virtual ~IFuture() = default;
    virtual const T& Value() const = 0;
    virtual std::exception_ptr Error() const = 0;
};

// Registering one callback twice runs it once.
template <class T>
using FutureCallback = Delegate<IFuture<T>&>;

template <class T>
class Future : public IFuture<T>, public std::enable_shared_from_this<Future<T>> {
public:
    using Callback = FutureCallback<T>;

    static std::shared_ptr<Future> Make() { return std::shared_ptr<Future>(new Future()); }

    FutureState State() const { return _State.load(std::memory_order_acquire); }
    const T& Value() const override { return _Value; }
    std::exception_ptr Error() const override { return _Error; }

    // Starts func on a worker of the running engine.
    Future& Process(std::function<T()> func) {
        FutureState expected = FutureState::Pending;
        if (!_State.compare_exchange_strong(expected, FutureState::Processing, std::memory_order_acq_rel))
            throw base::InvalidOperationException("Cannot process future that isn't in Pending state");
        engine::Threads::RunOnWorker([self = this->shared_from_this(), func = std::move(func)] {
            try {
                self->AssignImpl(func());
            } catch (...) {
                self->FailImpl(std::current_exception());
            }
        });
        return *this;
    }

    // Call on the main thread.
    Future& OnComplete(Callback callback) {
        const FutureState state = State();
        if (state == FutureState::Success || state == FutureState::Error) {
            if (GlobalDispatcher::IsMainThread()) {
                callback(*this);
            } else {
                GlobalDispatcher::InvokeAsync([self = this->shared_from_this(), callback] { callback(*self); });
            }
            return *this;
        }
        AddOnce(_SuccessCallbacks, callback);
        AddOnce(_ErrorCallbacks, callback);
        return *this;
    }

private:
    Future() = default;

    static void AddOnce(std::vector<Callback>& list, const Callback& callback) {
        if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    }

    void AssignImpl(T result) {
        _Value = std::move(result);
        _Error = nullptr;
        _State.store(FutureState::Success, std::memory_order_release);
        GlobalDispatcher::InvokeAsync([self = this->shared_from_this()] { self->Flush(self->_SuccessCallbacks); });
    }

    void FailImpl(std::exception_ptr error) {
        _Value = T{};
        _Error = std::move(error);
        _State.store(FutureState::Error, std::memory_order_release);
        GlobalDispatcher::InvokeAsync([self = this->shared_from_this()] { self->Flush(self->_ErrorCallbacks); });
    }

    // A callback that throws leaves both lists as they were.
    void Flush(const std::vector<Callback>& list) {
        const std::vector<Callback> callbacks = list;
        for (const Callback& callback : callbacks) callback(*this);
        _SuccessCallbacks.clear();
        _ErrorCallbacks.clear();
    }

    std::atomic<FutureState> _State{FutureState::Pending};
    T _Value{};
    std::exception_ptr _Error;
    std::vector<Callback> _SuccessCallbacks;
    std::vector<Callback> _ErrorCallbacks;
};

}  // namespace Quellix
