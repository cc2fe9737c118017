#pragma once
// The seam between the windowed driver and the platform's window: once per
// pass the driver asks the pump to handle the window's pending events (input
// included) and acts on what it reports; between frames it asks the pump to
// wait. The presentation layer's window fills it; without a window a pump
// reports nothing (or only a quit request).

#include <chrono>
#include <optional>

namespace engine {

struct WindowEvents {
    // The user or the system asked the application to end.
    bool quitRequested = false;
    // The last change of input focus since the previous pump, if any.
    std::optional<bool> focused;
    // The last change of being in the background (minimised; on a phone: not
    // in the foreground), if any.
    std::optional<bool> inBackground;
};

class WindowPump {
public:
    virtual ~WindowPump() = default;

    virtual WindowEvents Pump() = 0;
    // Waits about `duration` before the next pass (a window may wake sooner
    // on an event). The default sleeps.
    virtual void Wait(std::chrono::nanoseconds duration);
};

// No window: nothing to report.
class NoWindowPump : public WindowPump {
public:
    WindowEvents Pump() override { return {}; }
};

}  // namespace engine
