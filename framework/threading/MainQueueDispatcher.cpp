/*
 * Runs an action directly on the owning thread and queues it from any other, to be taken out by
 * RunQueue in order of arrival. Invoke adds a wait to InvokeAsync, so on another thread it depends
 * on the owning thread draining the queue; InvokeAfterDelay bypasses the queue.
 */
#include "framework/threading/MainQueueDispatcher.h"

#include "engine/routine/Waits.h"
#include "framework/app/IContext.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace Quellix {
namespace {

// Both parameters are taken by value, so the coroutine still owns its action after
// InvokeAfterDelay has returned.
engine::Routine RunAfter(float delay, MainQueueDispatcher::Action action) {
    co_await engine::WaitForSeconds{delay};
    action();
}

}  // namespace

MainQueueDispatcher::MainQueueDispatcher() : _MainThread(std::this_thread::get_id()) {}

bool MainQueueDispatcher::IsMainThread() const { return std::this_thread::get_id() == _MainThread; }

void MainQueueDispatcher::InvokeAsync(Action action) {
    if (IsMainThread()) {
        action();
        return;
    }
    const std::lock_guard lock(_Lock);
    _Actions.push_back(std::move(action));
}

void MainQueueDispatcher::Invoke(Action action) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    InvokeAsync([action = std::move(action), done] {
        // The destructor sets the flag even when the action throws, so the waiting thread is
        // released; the exception goes to whoever ran the action.
        struct SetOnExit {
            std::atomic<bool>& flag;
            ~SetOnExit() { flag = true; }
        } setOnExit{*done};
        action();
    });
    while (!*done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void MainQueueDispatcher::InvokeAfterDelay(float delay, Action action) {
    IContext* const context = GlobalContext::Get();
    if (context == nullptr) return;
    context->StartRoutine(RunAfter(delay, std::move(action)));
}

void MainQueueDispatcher::RunQueue() {
    for (;;) {
        Action next;
        {
            const std::lock_guard lock(_Lock);
            if (_Actions.empty()) return;
            next = std::move(_Actions.front());
            // Removed before it runs, so an action that throws is not run again by the next drain.
            _Actions.pop_front();
        }
        next();
    }
}

}  // namespace Quellix
