/*
 * Opens an SDL window and creates the render device that draws into it, holding SDL's video
 * subsystem for as long as the window lives. The later methods ask SDL for the current size
 * instead of storing it.
 */
#include "engine/render/Window.h"

#include "base/Exceptions.h"

namespace engine {

Window::Window(const Options& options) {
    // A software window draws straight into its surface, with no GL behind it.
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw base::InvalidOperationException(std::string("Could not open a window: ") + SDL_GetError());
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags));
    if (window_ == nullptr) {
        // Copied first, since shutting video down may change SDL's error text. The shutdown is
        // done here because a throwing constructor never reaches the destructor.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw base::InvalidOperationException("Could not open a window: " + reason);
    }
    device_ = RenderDevice::CreateForWindow(*window_, options.vsync, options.software);
}

Window::~Window() {
    // Reverse of the opening order: renderer, window, video. After TakeDevice the first reset does
    // nothing.
    device_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::landscape() const {
    const Vector2 s = size();
    return s.x > s.y;
}

void Window::Resize(int width, int height) { SDL_SetWindowSize(window_.get(), width, height); }

}  // namespace engine
