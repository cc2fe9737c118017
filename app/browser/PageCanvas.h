#pragma once
// The page's canvas fills the window (its shell's style) and the game
// follows its size: each frame the canvas's drawing size is set to its size
// on the page in device pixels when that changed, and the engine's screen
// takes it (size, orientation).

namespace engine {
class ScreenState;
class Window;
}  // namespace engine

namespace vornak::app {

class PageCanvas {
public:
    void Follow(engine::Window& window, engine::ScreenState& screen);

private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace vornak::app
