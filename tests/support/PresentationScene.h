#pragma once
// The presentation scene for the tests, and a count of its pixels.

#include "engine/demo/PresentationScene.h"
#include "tests/support/PresentationFixtures.h"

namespace engine::testing {

using PresentationScene = demo::PresentationScene;

// How many pixels of a screen rectangle (bottom-left origin) are near `color`.
inline int CountNear(const SDL_Surface& pixels, Rect area, Color32 color, int tolerance = 40) {
    int n = 0;
    for (int y = int(area.y); y < int(area.yMax()); ++y) {
        for (int x = int(area.x); x < int(area.xMax()); ++x) n += Near(PixelAt(pixels, x, y), color, tolerance) ? 1 : 0;
    }
    return n;
}

}  // namespace engine::testing
