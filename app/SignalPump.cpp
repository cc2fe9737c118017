/*
 * Adds a signalled quit to the window's own events, and leaves a quit the window reported
 * standing.
 */
#include "app/SignalPump.h"

#include "app/Signals.h"

namespace vornak::app {

engine::WindowEvents SignalPump::Pump() {
    engine::WindowEvents events = window_.Pump();
    if (QuitSignalled()) events.quitRequested = true;
    return events;
}

}  // namespace vornak::app
