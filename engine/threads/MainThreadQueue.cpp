/*
 * Runs posted actions on the draining thread through two queues under one mutex: actions_ feeds
 * the current drain, and nextDrain_ holds what the main thread posts during it. An atomic count
 * mirrors actions_, which lets an idle drain leave early.
 */
#include "engine/threads/MainThreadQueue.h"

#include "engine/runtime/MainThread.h"

namespace engine {

void MainThreadQueue::Post(Action action) {
    const std::lock_guard lock(mutex_);
    if (draining_ && IsMainThread()) {
        nextDrain_.push_back(std::move(action));
    } else {
        actions_.push_back(std::move(action));
        queued_.store(actions_.size(), std::memory_order_release);
    }
}

void MainThreadQueue::Drain() {
    // An action posted after this look waits for the next drain, as one posted after the drain would.
    if (queued_.load(std::memory_order_acquire) == 0) return;
    // The destructor runs on the normal return and when an action throws, so draining_ is reset
    // either way and the held-back posts go behind what is still queued.
    struct EndOfDrain {
        MainThreadQueue& queue;
        ~EndOfDrain() {
            const std::lock_guard lock(queue.mutex_);
            queue.draining_ = false;
            for (Action& action : queue.nextDrain_) queue.actions_.push_back(std::move(action));
            queue.nextDrain_.clear();
            queue.queued_.store(queue.actions_.size(), std::memory_order_release);
        }
    };
    {
        const std::lock_guard lock(mutex_);
        draining_ = true;
    }
    const EndOfDrain end{*this};
    for (;;) {
        Action action;
        {
            const std::lock_guard lock(mutex_);
            if (actions_.empty()) return;
            action = std::move(actions_.front());
            actions_.pop_front();
            queued_.store(actions_.size(), std::memory_order_release);
        }
        // Called with the mutex released, since the action may call Post, which locks it again.
        action();
    }
}

std::size_t MainThreadQueue::Pending() const {
    const std::lock_guard lock(mutex_);
    return actions_.size() + nextDrain_.size();
}

void MainThreadQueue::Clear() {
    const std::lock_guard lock(mutex_);
    actions_.clear();
    nextDrain_.clear();
    queued_.store(0, std::memory_order_release);
}

}  // namespace engine
