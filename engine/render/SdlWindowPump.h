#pragma once
// The pump of a real window: each pass takes SDL's pending events in their
// order. A quit or the window's close ends the program; focus, minimising
// and the system's background notices reach the driver; a size change
// binds the screen anew (size, dpi, and the orientation from the shape:
// landscape when wider than tall); a low-memory notice reaches the
// application; what the player did goes to the input system for the next
// frame. The pump owns SDL's event queue, so the input system then needs
// no source of its own.

#include "engine/input/SdlInputSource.h"
#include "engine/loop/WindowPump.h"

namespace engine {

class ApplicationState;
class InputSystem;
class Window;

class SdlWindowPump final : public WindowPump {
public:
    // Binds the screen at once. Without an input system the player's events are dropped.
    SdlWindowPump(Window& window, ApplicationState& application, InputSystem* input);

    WindowEvents Pump() override;
    // The window's size, dpi and shape into the screen.
    void BindScreen();

private:
    void OnWindowEvent(const SDL_WindowEvent& event, WindowEvents& events);

    Window& window_;
    ApplicationState& application_;
    InputSystem* input_;
    SdlInputSource translator_;
};

}  // namespace engine
