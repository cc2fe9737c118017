#pragma once
// How the stand-ins deliver their callbacks on the main thread: any thread
// posts, the main thread runs them in order at the start of the next frame
// (the engine's Early slot), or when tests call RunPending. A callback is
// never run inside the call that posts it, also on the main thread, as the
// SDKs it stands in for never call back synchronously.

#include "base/Event.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {
class FrameLoop;
}

namespace platform {

class MainThreadCalls {
public:
    // Drained only by RunPending.
    MainThreadCalls() = default;
    // Drained at the start of every frame of `loop` as well.
    explicit MainThreadCalls(engine::FrameLoop& loop);
    ~MainThreadCalls();
    MainThreadCalls(const MainThreadCalls&) = delete;
    MainThreadCalls& operator=(const MainThreadCalls&) = delete;

    void Post(std::function<void()> call);
    // Main thread: runs what was posted, including what those calls post; returns how many ran.
    std::size_t RunPending();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
    engine::FrameLoop* loop_ = nullptr;
    base::EventToken drain_{};
};

}  // namespace platform
