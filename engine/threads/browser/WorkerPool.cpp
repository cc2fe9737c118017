/*
 * Runs tasks on the calling thread: Run queues the task and, unless a drain is already under way
 * further up the stack, works through the queue until it is empty or the pool is stopping.
 */
#include "engine/threads/WorkerPool.h"

namespace engine {

WorkerPool::WorkerPool(FailureHandler onFailure, unsigned) : onFailure_(std::move(onFailure)), count_(1) {}

WorkerPool::~WorkerPool() {
    // As the threaded form does: what is still queued is dropped.
    stopping_ = true;
    tasks_.clear();
}

void WorkerPool::Run(Task task) {
    tasks_.push_back(std::move(task));
    if (draining_) return;
    draining_ = true;
    while (!stopping_ && !tasks_.empty()) {
        // Taken off the queue before the call, because the task may itself call Run and change the
        // deque.
        Task next = std::move(tasks_.front());
        tasks_.pop_front();
        try {
            next();
        } catch (...) {
            if (onFailure_) onFailure_(std::current_exception());
        }
    }
    draining_ = false;
}

void WorkerPool::RaiseWorkerCount(unsigned) {}

void WorkerPool::Work() {}

}  // namespace engine
