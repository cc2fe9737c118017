#pragma once
// What a renderer needs while it draws one frame.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderView.h"

#include <SDL.h>

#include <vector>

namespace engine {

class RenderDevice;
class SpriteMask;

struct RenderContext {
    RenderDevice& device;
    const RenderView& view;
    // The size of the target drawn into (smaller than the screen under a render scale).
    Vector2 targetSize;
    // The masks that are active this frame.
    const std::vector<SpriteMask*>& masks;

    Vector2 ToScreen(Vector3 world) const { return view.WorldToScreen(world, targetSize); }
    Vector3 ToWorld(Vector2 screen) const { return view.ScreenToWorld(screen, targetSize); }
    float pixelsPerUnit() const { return view.PixelsPerUnit(targetSize); }
    // SDL's y runs down the target; ours up.
    SDL_FRect ToSdl(Vector2 bottomLeft, Vector2 size) const {
        return {bottomLeft.x, targetSize.y - bottomLeft.y - size.y, size.x, size.y};
    }
};

}  // namespace engine
