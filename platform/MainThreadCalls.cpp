/*
 * Queues callables under a mutex and runs them in posting order, from a handler in the frame
 * loop's Early slot or when RunPending is called directly. The handler captures this, so the
 * destructor removes it.
 */
#include "platform/MainThreadCalls.h"

#include "engine/loop/FrameLoop.h"

#include <utility>

namespace platform {

MainThreadCalls::MainThreadCalls(engine::FrameLoop& loop) : loop_(&loop) {
    drain_ = loop.slot(engine::FrameSlot::Early).Add([this] { RunPending(); });
}

MainThreadCalls::~MainThreadCalls() {
    if (loop_ != nullptr) loop_->slot(engine::FrameSlot::Early).Remove(drain_);
}

void MainThreadCalls::Post(std::function<void()> call) {
    if (!call) return;
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::size_t MainThreadCalls::RunPending() {
    std::size_t ran = 0;
    while (true) {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex_);
            if (calls_.empty()) return ran;
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        // Runs with the mutex released, so the call may Post; what it posts runs in this same
        // loop.
        call();
        ++ran;
    }
}

std::size_t MainThreadCalls::pending() const {
    const std::lock_guard lock(mutex_);
    return calls_.size();
}

}  // namespace platform
