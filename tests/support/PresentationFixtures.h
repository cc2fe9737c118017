#pragma once
// Small pictures made in code for the presentation tests, and pixel checks.

#include "engine/demo/PresentationScene.h"
#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <ostream>

namespace engine::testing {

using demo::SolidTexture;

// The RGBA pixel at (x, y) of a surface, y counted from the bottom row.
inline Color32 PixelAt(const SDL_Surface& surface, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(surface.pixels) + (surface.h - 1 - y) * surface.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Channels within `tolerance` of each other (the renderer's blending rounds).
inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

}  // namespace engine::testing

namespace engine {
inline std::ostream& operator<<(std::ostream& out, Color32 c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
