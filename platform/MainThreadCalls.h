#pragma once
// How the stand-ins deliver their callbacks on the main thread: through the
// engine's main-thread queue (drained at the start of every frame), or a
// queue of their own that tests drain with RunPending. A callback never runs
// inside the call that posts it, also on the main thread, as the SDKs it
// stands in for never call back synchronously.

#include "engine/threads/MainThreadQueue.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

class MainThreadCalls {
public:
    // A queue of its own, drained only by RunPending.
    MainThreadCalls() : own_(std::make_unique<engine::MainThreadQueue>()), queue_(*own_) {}
    // The engine's queue (`engine.threads().mainQueue()`).
    explicit MainThreadCalls(engine::MainThreadQueue& queue) : queue_(queue) {}
    MainThreadCalls(const MainThreadCalls&) = delete;
    MainThreadCalls& operator=(const MainThreadCalls&) = delete;

    // Any thread. An empty call is ignored.
    void Post(std::function<void()> call) {
        if (call) queue_.Post(std::move(call));
    }
    // Main thread: runs what was posted (what those calls post waits for the next drain).
    void RunPending() { queue_.Drain(); }
    std::size_t pending() const { return queue_.Pending(); }

private:
    std::unique_ptr<engine::MainThreadQueue> own_;
    engine::MainThreadQueue& queue_;
};

}  // namespace platform
