#pragma once
// The pacing of a receive loop that runs on a thread of its own: about 3 ms
// before each step, and the loop's own longer waits. Behind this seam so that
// tests run the thread on their simulated clock (the fixture's pacer waits
// for the hand-driven clock instead of sleeping).
//
// One pacer per loop. Wait runs on the loop's thread; Stop from any thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace DWebSockets {

class ReceiveLoopPacer {
public:
    virtual ~ReceiveLoopPacer() = default;
    // Waits about `milliseconds`; false once stopped (at once when already stopped).
    virtual bool Wait(std::int32_t milliseconds) = 0;
    // Ends the wait under way and every later one.
    virtual void Stop() = 0;
    // The loop has ended; its thread is about to end.
    virtual void LoopEnded() {}
};

using ReceiveLoopPacerFactory = std::function<std::unique_ptr<ReceiveLoopPacer>()>;

// Sleeps on a wait handle that only Stop signals.
class SleepingReceiveLoopPacer final : public ReceiveLoopPacer {
public:
    bool Wait(std::int32_t milliseconds) override {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopped_; });
        return !stopped_;
    }
    void Stop() override {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
};

}  // namespace DWebSockets
