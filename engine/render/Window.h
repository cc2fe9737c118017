#pragma once
// The game's window (SDL) with the renderer that draws into it. Resizable;
// a window wider than tall is in landscape. Opening it starts SDL's video
// (on the display of $DISPLAY); closing it stops it again.

#include "engine/math/Vector2.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlHandles.h"

#include <memory>
#include <string>

namespace engine {

class Window {
public:
    struct Options {
        std::string title = "Vornak";
        int width = 1280;
        int height = 720;
        bool vsync = true;
        // SDL's software renderer, whose frames can be read back exactly.
        bool software = false;
        bool hidden = false;
    };

    // Throws base::InvalidOperationException with SDL's reason when there is no display.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window& sdl() const { return *window_; }
    // The device to give the render system (see WindowAttachment); the window keeps it until then.
    std::unique_ptr<RenderDevice> TakeDevice() { return std::move(device_); }

    Vector2 size() const;
    bool landscape() const;
    void Resize(int width, int height);

private:
    SdlWindowPtr window_;
    std::unique_ptr<RenderDevice> device_;
};

}  // namespace engine
