#pragma once
// A window's device lent to a render system while this lives: the render
// system draws in the window from the next frame, and draws nothing again
// once this goes. Made after the window and gone before it, since a
// renderer must not outlive its window.
//
//   Window window(options);
//   const WindowAttachment shown(window, engine.render());

namespace engine {

class RenderSystem;
class Window;

class WindowAttachment {
public:
    // Takes the window's device (the window keeps none).
    WindowAttachment(Window& window, RenderSystem& render);
    ~WindowAttachment();
    WindowAttachment(const WindowAttachment&) = delete;
    WindowAttachment& operator=(const WindowAttachment&) = delete;

private:
    RenderSystem& render_;
};

}  // namespace engine
