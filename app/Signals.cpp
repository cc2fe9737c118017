/*
 * Turns process signals into requests: the quit handlers set a flag that the frame loops poll, and
 * SIGUSR1 asks for the low-memory notification.
 */
#include "app/Signals.h"

#include "engine/application/Application.h"

#include <atomic>
#include <csignal>

namespace vornak::app {
namespace {

// Never reset, so one signal keeps the answer true for the rest of the process.
std::atomic<bool> quitSignalled{false};

extern "C" void OnLowMemorySignal(int) { engine::Application::RequestLowMemoryNotification(); }
extern "C" void OnQuitSignal(int) { quitSignalled.store(true, std::memory_order_relaxed); }

}  // namespace

void InstallSignalHandlers() {
    std::signal(SIGUSR1, OnLowMemorySignal);
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalled() { return quitSignalled.load(std::memory_order_relaxed); }

}  // namespace vornak::app
