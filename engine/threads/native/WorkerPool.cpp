/*
 * Worker threads share one task queue guarded by a mutex. Run queues a task, starts threads up to
 * the current count and wakes one; each thread loops in Work, taking tasks from the front and
 * running them outside the lock. The destructor sets the stop flag, empties the queue, wakes all
 * the threads and joins them.
 */
#include "engine/threads/WorkerPool.h"

#include <algorithm>

namespace engine {
namespace {

// hardware_concurrency may give 0 when the number is unknown, which becomes 2 here; 16 becomes 8.
unsigned DefaultCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 8u); }

}  // namespace

WorkerPool::WorkerPool(FailureHandler onFailure, unsigned workers)
    : onFailure_(std::move(onFailure)), count_(workers == 0 ? DefaultCount() : workers) {}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    // Joined without the lock, since each worker needs the mutex to see the stop flag and return.
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Run(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        while (threads_.size() < count_.load(std::memory_order_relaxed)) threads_.emplace_back([this] { Work(); });
    }
    wake_.notify_one();
}

void WorkerPool::RaiseWorkerCount(unsigned minimum) {
    const std::lock_guard lock(mutex_);
    if (minimum > count_.load(std::memory_order_relaxed)) count_.store(minimum, std::memory_order_relaxed);
}

void WorkerPool::Work() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // An exception that left the thread's function would end the whole program, so it is
        // caught here.
        try {
            task();
        } catch (...) {
            if (onFailure_) onFailure_(std::current_exception());
        }
    }
}

}  // namespace engine
