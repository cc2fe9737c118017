/*
 * Implements real waiting with a thread sleep and reports loopback servers as always reachable.
 */
#include "tests/support/RealTimeWait.h"
#include "tests/support/LoopbackServers.h"

#include <thread>

namespace engine::testing {

void LetRealTimePass(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

bool LoopbackServersReachable() { return true; }

}  // namespace engine::testing
