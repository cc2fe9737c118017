#pragma once
// Threads of one owner's background work, joined together: the stand-ins of
// outside SDKs answer on threads of their own, as the SDKs do. Start may be
// called from any thread; Join (and the destructor) waits for the work
// started so far.
//
// The page has one thread: there the work runs on the caller's thread before
// Start returns, so callers hold none of their own locks around Start.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadGroup {
public:
    ThreadGroup() = default;
    ~ThreadGroup() { Join(); }
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    void Start(std::function<void()> work);
    void Join();

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace engine
