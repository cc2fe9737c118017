#include "app/SignalPump.h"

#include "app/Signals.h"

namespace vornak::app {

engine::WindowEvents SignalPump::Pump() {
    engine::WindowEvents events;
    events.quitRequested = QuitSignalled();
    return events;
}

}  // namespace vornak::app
