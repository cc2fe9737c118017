#pragma once
// The engine's threads: the worker pool and the queue that brings work back
// to the main thread, drained in the early slot of every frame. The pool is
// ended (and joined) before the queue, so no worker posts into a queue that
// is gone. A worker task that throws is logged
// on the main thread in the next frame.

#include "engine/threads/MainThreadQueue.h"
#include "engine/threads/WorkerPool.h"

namespace engine {

class LogService;

class ThreadService {
public:
    explicit ThreadService(LogService& log, unsigned workers = 0);

    MainThreadQueue& mainQueue() { return mainQueue_; }
    WorkerPool& workers() { return workers_; }

private:
    MainThreadQueue mainQueue_;
    WorkerPool workers_;
};

// The static facade over the running engine's threads.
class Threads {
public:
    static void RunOnMainThread(MainThreadQueue::Action action);
    static void RunOnWorker(WorkerPool::Task task);
};

}  // namespace engine
