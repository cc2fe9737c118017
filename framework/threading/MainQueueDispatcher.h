#pragma once
// Hands actions to the main thread (the thread that made the dispatcher).
// From the main thread an action runs at once, even inside a drain; from any
// other thread it is queued and runs in the next RunQueue. The drain takes
// the lock only to look at and remove the head, never while an action runs,
// so actions may queue further actions; it ends when it finds the queue
// empty, so actions queued meanwhile by other threads join it. An action
// that throws ends the drain; the ones behind it wait for the next drain.

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Quellix {

class MainQueueDispatcher {
public:
    using Action = std::function<void()>;

    MainQueueDispatcher();
    virtual ~MainQueueDispatcher() = default;
    MainQueueDispatcher(const MainQueueDispatcher&) = delete;
    MainQueueDispatcher& operator=(const MainQueueDispatcher&) = delete;

    virtual bool IsMainThread() const;
    // Blocks until the action ran (polling every 5 ms); returns at once on the
    // main thread. The caller must not hold anything the main thread needs.
    virtual void Invoke(Action action);
    virtual void InvokeAsync(Action action);
    // Scaled game seconds later, as a routine on the global context; dropped
    // when there is no context. Main thread.
    void InvokeAfterDelay(float delay, Action action);
    void RunQueue();

private:
    const std::thread::id _MainThread;
    std::mutex _Lock;
    std::deque<Action> _Actions;
};

}  // namespace Quellix
