/*
 * Gives the pump its default wait, which blocks the calling thread.
 */
#include "engine/loop/WindowPump.h"

#include <thread>

namespace engine {

void WindowPump::Wait(std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace engine
