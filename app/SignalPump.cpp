#include "app/SignalPump.h"

#include "app/Signals.h"

namespace vornak::app {

engine::WindowEvents SignalPump::Pump() {
    engine::WindowEvents events = window_ != nullptr ? window_->Pump() : engine::WindowEvents{};
    if (QuitSignalled()) events.quitRequested = true;
    return events;
}

void SignalPump::Wait(std::chrono::nanoseconds duration) {
    if (window_ != nullptr) return window_->Wait(duration);
    WindowPump::Wait(duration);
}

}  // namespace vornak::app
