#pragma once
// What the page shows: the engine's render and UI systems on the page's
// canvas, and, as its start scene while the game has no screens, the
// presentation scene. Made before the engine launches; Show() after.

#include "engine/demo/PresentationScene.h"
#include "engine/render/Window.h"
#include "engine/render/WindowAttachment.h"

namespace engine {
class Engine;
}

namespace vornak::app {

class PageScene {
public:
    // Throws base::InvalidOperationException when SDL cannot draw on the canvas.
    explicit PageScene(engine::Engine& engine);

    // Builds the presentation in the first scene and keeps it across the game's scene switches.
    void Show();
    engine::Window& window() { return window_; }

private:
    engine::Window window_;
    engine::WindowAttachment shown_;
    engine::demo::PresentationScene scene_;
};

}  // namespace vornak::app
