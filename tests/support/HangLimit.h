#pragma once
// The real-time limit of a test's wait for another thread, process or
// socket (a reply, a handshake, a close). It only stops a hang, and never
// decides a result: on a loaded machine under the sanitizers a loopback TLS
// handshake has taken 8 s, so a limit near the usual time fails tests that
// are right. A wait that checks nothing happens does not use it.

#include <chrono>

namespace engine::testing {

inline constexpr std::chrono::seconds kHangLimit{60};

}  // namespace engine::testing
