#pragma once
// A fixed set of worker threads for work off the main thread (the
// framework's futures). The threads start with the first task. A task that
// throws is handed to the failure handler on its worker and the worker goes
// on. The destructor lets running tasks finish, drops queued ones and joins.
//
// The page has one thread: there the tasks run on the caller's thread, in
// the order given, before the outermost Run returns (a task's own Run is
// queued behind it), and WorkerCount is 1.
//
// The count may be raised while the pool runs (RaiseWorkerCount), never lowered.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    using Task = std::function<void()>;
    using FailureHandler = std::function<void(std::exception_ptr)>;

    // 0 workers: as many as the processor has, at least 2 and at most 8.
    explicit WorkerPool(FailureHandler onFailure, unsigned workers = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Run(Task task);
    unsigned WorkerCount() const { return count_.load(std::memory_order_relaxed); }
    // Raises the number of workers to at least `minimum` (never lowers it);
    // the new workers start with the next task. The page keeps its one.
    void RaiseWorkerCount(unsigned minimum);

private:
    void Work();

    FailureHandler onFailure_;
    std::atomic<unsigned> count_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    [[maybe_unused]] bool draining_ = false;  // the page's form only: tasks are being run
    std::vector<std::thread> threads_;
};

}  // namespace engine
