#pragma once
// Draws UI geometry (textured or plain, tinted triangles) for one canvas:
// points are in the canvas's world space, which is the screen for a
// screen-space canvas and the world, seen through the view, otherwise.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <SDL.h>

#include <array>
#include <optional>
#include <span>

namespace engine {

class RenderDevice;
class RenderView;
class Texture2D;

class UiPainter {
public:
    // `view` none: a screen-space canvas.
    UiPainter(RenderDevice& device, const RenderView* view, Vector2 screenSize)
        : device_(device), view_(view), screenSize_(screenSize) {}

    Vector2 ToScreen(Vector3 point) const;
    // Corners bottom-left, top-left, top-right, bottom-right; `uv` in texture
    // fractions with v up; no texture: plain colour.
    void Quad(const std::array<Vector3, 4>& corners, const Texture2D* texture, Rect uv, Color color);
    // A fan around points[0]; uvs alike.
    void Fan(std::span<const Vector3> points, std::span<const Vector2> uvs, const Texture2D* texture, Color color);
    // What follows draws only inside `screen` (pixels, origin bottom-left); none: everywhere.
    void SetClip(std::optional<Rect> screen);

private:
    SDL_Vertex Vertex(Vector3 point, Vector2 uv, Color color) const;

    RenderDevice& device_;
    const RenderView* view_;
    Vector2 screenSize_;
};

}  // namespace engine
