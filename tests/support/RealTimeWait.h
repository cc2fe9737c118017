#pragma once
// For tests that wait on the outside (servers, a web socket, the browser's
// storage): lets real time pass, natively by sleeping, in the test page by
// handing the thread back to the browser meanwhile (the page test program is
// built with ASYNCIFY), so that the browser's events can arrive. Under node
// nothing arrives: the tests that wait skip there (LoopbackServers.h).

#include <chrono>
#include <functional>

namespace engine::testing {

void LetRealTimePass(std::chrono::milliseconds time);

// Polls `done` every millisecond until it holds or `limit` has passed; its last answer.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        LetRealTimePass(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::testing
