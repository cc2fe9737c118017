#pragma once
// A handle to a main-thread queue for other threads: it hands work to the
// queue while the queue lives and refuses it once the queue's owner closed
// the gate. One lock covers the hand-over and the closing, so a queue is
// never used after its owner went. Any thread.

#include "game/frame/threading/AmbitThreadDispatcher.h"

#include <mutex>

namespace DravEngine::Threading {

class DispatchGate {
public:
    explicit DispatchGate(AmbitThreadDispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    // False when the queue is gone (the work is dropped).
    bool Dispatch(AmbitThreadDispatcher::Action work) {
        const std::lock_guard lock(mutex_);
        if (dispatcher_ == nullptr) return false;
        dispatcher_->Dispatch(std::move(work));
        return true;
    }
    bool IsOpen() {
        const std::lock_guard lock(mutex_);
        return dispatcher_ != nullptr;
    }
    // The queue's owner, as it goes.
    void Close() {
        const std::lock_guard lock(mutex_);
        dispatcher_ = nullptr;
    }

private:
    std::mutex mutex_;
    AmbitThreadDispatcher* dispatcher_;
};

}  // namespace DravEngine::Threading
