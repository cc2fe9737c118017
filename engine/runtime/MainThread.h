#pragma once
// The one main-thread identity every layer asks: the thread that runs the
// frames. It is the thread that started the program until an engine is made;
// the engine then takes the thread that makes it.

#include <thread>

namespace engine {

bool IsMainThread() noexcept;
std::thread::id MainThreadId() noexcept;
// The engine's side: the thread that makes the engine runs its frames.
void SetMainThread(std::thread::id id = std::this_thread::get_id()) noexcept;

}  // namespace engine
