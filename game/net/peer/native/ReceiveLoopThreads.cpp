/*
 * Lets a receive loop have its own thread in native builds.
 */
#include "game/net/peer/ReceiveLoopThreads.h"

namespace DWebSockets {

bool ReceiveLoopThreadsAvailable() { return true; }

}  // namespace DWebSockets
