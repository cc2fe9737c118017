#include "engine/threads/MainThreadQueue.h"

#include "engine/runtime/MainThread.h"

namespace engine {

void MainThreadQueue::Post(Action action) {
    const std::lock_guard lock(mutex_);
    if (draining_ && IsMainThread()) {
        nextDrain_.push_back(std::move(action));
    } else {
        actions_.push_back(std::move(action));
    }
}

void MainThreadQueue::Drain() {
    struct EndOfDrain {
        MainThreadQueue& queue;
        ~EndOfDrain() {
            const std::lock_guard lock(queue.mutex_);
            queue.draining_ = false;
            for (Action& action : queue.nextDrain_) queue.actions_.push_back(std::move(action));
            queue.nextDrain_.clear();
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
        }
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
}

}  // namespace engine
