/*
 * Drains SDL's event queue once per Pump call and sorts what it finds: quit, focus and background
 * changes go into the returned WindowEvents, size and display changes refresh the application's
 * screen state, and the rest is translated and forwarded to the input system. When several events
 * of one kind arrive in a single call, the last one decides focus and background.
 */
#include "engine/render/SdlWindowPump.h"

#include "engine/application/ApplicationState.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Window.h"

namespace engine {

SdlWindowPump::SdlWindowPump(Window& window, ApplicationState& application, InputSystem* input)
    : window_(window), application_(application), input_(input), translator_(&window.sdl()) {
    // SDL need not send a size event for a window that already exists, so the screen is filled in
    // at once.
    BindScreen();
}

void SdlWindowPump::BindScreen() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(&window_.sdl(), &width, &height);
    ScreenState& screen = application_.screen();
    screen.FollowDisplay(width, height);
    float dpi = 0.0f;
    // The index is negative when SDL cannot tell the display; the two queries below are then
    // skipped.
    const int display = SDL_GetWindowDisplayIndex(&window_.sdl());
    // Some displays cannot tell; the screen keeps what it had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) screen.SetDpi(dpi);
    SDL_DisplayMode mode{};
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) screen.SetRefreshRate(mode.refresh_rate);
}

void SdlWindowPump::OnWindowEvent(const SDL_WindowEvent& event, WindowEvents& events) {
    // The queue is shared by all of the program's windows; without this, closing another one would
    // request quitting here.
    if (event.windowID != SDL_GetWindowID(&window_.sdl())) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: events.quitRequested = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: events.focused = false; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: events.inBackground = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: events.inBackground = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Moving to another display can change the dpi and refresh rate even when the size stays
        // the same.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: BindScreen(); break;
        default: break;
    }
}

WindowEvents SdlWindowPump::Pump() {
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: events.quitRequested = true; break;
            case SDL_WINDOWEVENT: OnWindowEvent(event.window, events); break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: events.inBackground = true; break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND: events.inBackground = false; break;
            case SDL_APP_LOWMEMORY: application_.RequestLowMemory(); break;
            default:
                if (input_ == nullptr) break;
                // Events the translator has no result for are dropped.
                if (auto translated = translator_.Translate(event)) input_->Forward(std::move(*translated));
                break;
        }
    }
    return events;
}

}  // namespace engine
