/*
 * Gives each piece of work a thread of its own and joins those started so far, with a mutex
 * guarding the list.
 */
#include "engine/threads/ThreadGroup.h"

namespace engine {

void ThreadGroup::Start(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(work));
}

void ThreadGroup::Join() {
    std::vector<std::thread> started;
    {
        const std::lock_guard lock(mutex_);
        // Swapped out so that joining holds no lock; a thread still running can then call Start
        // without a deadlock.
        started.swap(threads_);
    }
    for (std::thread& thread : started) thread.join();
}

}  // namespace engine
