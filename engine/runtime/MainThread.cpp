#include "engine/runtime/MainThread.h"

#include <atomic>

namespace engine {
namespace {

// Initialised while the program loads, on the thread that starts it.
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

}  // namespace

bool IsMainThread() noexcept { return std::this_thread::get_id() == MainThreadId(); }

std::thread::id MainThreadId() noexcept { return mainThread.load(std::memory_order_acquire); }

void SetMainThread(std::thread::id id) noexcept { mainThread.store(id, std::memory_order_release); }

}  // namespace engine
