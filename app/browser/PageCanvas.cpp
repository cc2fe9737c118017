/*
 * Copies the canvas's size on the page to the window and the engine's screen, and does nothing
 * when the size is unknown or unchanged.
 */
#include "app/browser/PageCanvas.h"

#include <emscripten/html5.h>

#include <cmath>

#include "engine/application/ScreenState.h"
#include "engine/render/Window.h"

namespace vornak::app {

void PageCanvas::Follow(engine::Window& window, engine::ScreenState& screen) {
    double cssWidth = 0;
    double cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounds to the nearest device pixel: 500.5 CSS pixels at a ratio of 1.5 are 750.75, so 751.
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    // The stored size starts at 0 by 0, so the first usable size is applied.
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    window.Resize(width, height);
    screen.FollowDisplay(width, height);
}

}  // namespace vornak::app
