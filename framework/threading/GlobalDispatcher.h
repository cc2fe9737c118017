#pragma once
// The process-wide main-thread dispatcher. Init (on the main thread, at
// start) makes it; every other call before that throws
// base::InvalidOperationException. A later Init replaces it, dropping what
// was queued.

#include "framework/threading/MainQueueDispatcher.h"

namespace Quellix {

class GlobalDispatcher {
public:
    static void Init();
    static bool IsMainThread();
    static void InvokeAsync(MainQueueDispatcher::Action action);
    static void Invoke(MainQueueDispatcher::Action action);
    static void InvokeAfterDelay(float delay, MainQueueDispatcher::Action action);
    static void RunQueue();
    // Drops the dispatcher and what it queued (the end of the run, and tests):
    // calls throw again until the next Init.
    static void Shutdown();
};

}  // namespace Quellix
