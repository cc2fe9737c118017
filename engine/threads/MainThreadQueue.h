#pragma once
// Work handed to the main thread from any thread: `Post` queues an action,
// `Drain` (the main thread, once a frame in the early slot) runs what is
// queued, oldest first. Actions that other threads post while a drain runs
// join that drain; actions the drain's own actions post wait for the next
// one, so an action that posts itself again cannot hold the frame.
// An action that throws ends the drain; the ones behind it stay queued.
// A drain with nothing queued takes no lock.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
public:
    using Action = std::function<void()>;

    void Post(Action action);
    void Drain();
    std::size_t Pending() const;
    // Drops everything queued.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<Action> actions_;
    std::deque<Action> nextDrain_;
    // actions_.size(), kept under the lock and read without it.
    std::atomic<std::size_t> queued_{0};
    bool draining_ = false;
};

}  // namespace engine
