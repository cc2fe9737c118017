#pragma once
// A base::Event that may be added to, removed from and invoked on any
// thread. Changes hold a lock; an invocation takes the receiver list under
// the lock and calls the receivers outside it, so a receiver may wait for
// another thread that is itself logging (or changing the list) without a
// deadlock, and may add or remove receivers from inside its own call.
//
// As with a delegate snapshot: a receiver removed while an invocation on
// another thread is already under way may still get that one call.

#include "base/Event.h"

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

template <typename... Args>
class LockedEvent {
public:
    template <typename... A>
    base::EventToken Add(A&&... callback) {
        const std::lock_guard lock(mutex_);
        return Writable().Add(std::forward<A>(callback)...);
    }

    template <typename... A>
    bool Remove(A&&... what) {
        const std::lock_guard lock(mutex_);
        return Writable().Remove(std::forward<A>(what)...);
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        Writable().Clear();
    }

    std::size_t Count() const {
        const std::lock_guard lock(mutex_);
        return event_->Count();
    }

    void Invoke(const Args&... args) const {
        std::shared_ptr<const base::Event<Args...>> receivers;
        {
            const std::lock_guard lock(mutex_);
            receivers = event_;
        }
        receivers->Invoke(args...);
    }

    // As base::Event::InvokeEach: a receiver that throws goes to `onError`, the others still run.
    template <typename OnError>
    void InvokeEach(OnError&& onError, const Args&... args) const {
        std::shared_ptr<const base::Event<Args...>> receivers;
        {
            const std::lock_guard lock(mutex_);
            receivers = event_;
        }
        receivers->InvokeEach(std::forward<OnError>(onError), args...);
    }

private:
    // The list to change: copied first while an invocation holds it (it
    // keeps calling the list it took).
    base::Event<Args...>& Writable() {
        if (event_.use_count() > 1) event_ = std::make_shared<base::Event<Args...>>(*event_);
        return *event_;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<base::Event<Args...>> event_ = std::make_shared<base::Event<Args...>>();
};

}  // namespace engine
