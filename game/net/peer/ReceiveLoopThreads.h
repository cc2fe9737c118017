#pragma once
// Whether a receive loop can have a thread of its own: not in the page, which
// has one thread (there a loop asked to run on a thread runs as a routine).

namespace DWebSockets {

bool ReceiveLoopThreadsAvailable();

}  // namespace DWebSockets
