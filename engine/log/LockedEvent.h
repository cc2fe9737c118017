#pragma once
// A base::Event that may be added to, removed from and invoked on any thread:
// every operation holds one lock. Invocations from several threads are
// serialised; a subscriber may add or remove subscriptions (or log) from
// inside its own call on the same thread.

#include "base/Event.h"

#include <mutex>
#include <utility>

namespace engine {

template <typename... Args>
class LockedEvent {
public:
    template <typename... A>
    base::EventToken Add(A&&... callback) {
        const std::lock_guard lock(mutex_);
        return event_.Add(std::forward<A>(callback)...);
    }

    template <typename... A>
    bool Remove(A&&... what) {
        const std::lock_guard lock(mutex_);
        return event_.Remove(std::forward<A>(what)...);
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        event_.Clear();
    }

    std::size_t Count() const {
        const std::lock_guard lock(mutex_);
        return event_.Count();
    }

    void Invoke(const Args&... args) const {
        const std::lock_guard lock(mutex_);
        event_.Invoke(args...);
    }

private:
    mutable std::recursive_mutex mutex_;
    base::Event<Args...> event_;
};

}  // namespace engine
