/*
 * Sends quads and fans to SDL, turning the engine's upward y into SDL's downward one for points,
 * texture coordinates and clips alike. Quad and Fan build their corners through Vertex, which maps
 * each point with ToScreen; without a view, x and y are taken as screen coordinates already. A
 * clip stays in force for later draws until SetClip is called again.
 */
#include "engine/ui/UiPainter.h"

#include "engine/math/Color32.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderView.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

Vector2 UiPainter::ToScreen(Vector3 point) const {
    return view_ != nullptr ? view_->WorldToScreen(point, screenSize_) : Vector2(point.x, point.y);
}

SDL_Vertex UiPainter::Vertex(Vector3 point, Vector2 uv, Color color) const {
    const Vector2 s = ToScreen(point);
    const Color32 c(color);
    // On a screen 600 high, a point at y 100 lands at 500, and a uv y of 0 becomes 1.
    return {{s.x, screenSize_.y - s.y}, {c.r, c.g, c.b, c.a}, {uv.x, 1.0f - uv.y}};
}

void UiPainter::SetClip(std::optional<Rect> screen) {
    if (!screen) {
        SDL_RenderSetClipRect(&device_.renderer(), nullptr);
        return;
    }
    // Whole pixels whose centres lie inside, as the triangles are filled.
    const int x0 = static_cast<int>(std::lround(screen->xMin()));
    const int x1 = static_cast<int>(std::lround(screen->xMax()));
    // The upper edge becomes the smaller y: on a height of 600, yMin 100 and yMax 250 give rows
    // from 350 up to 500.
    const int y0 = static_cast<int>(std::lround(screenSize_.y - screen->yMax()));
    const int y1 = static_cast<int>(std::lround(screenSize_.y - screen->yMin()));
    // Edges that come out reversed give a size of zero, not a negative one.
    const SDL_Rect clip{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    SDL_RenderSetClipRect(&device_.renderer(), &clip);
}

void UiPainter::Quad(const std::array<Vector3, 4>& corners, const Texture2D* texture, Rect uv, Color color) {
    SDL_Texture* t = texture != nullptr ? device_.Upload(*texture) : nullptr;
    // A texture that cannot be uploaded draws nothing; going on would paint a plain coloured quad,
    // which is what a null texture asks for.
    if (texture != nullptr && t == nullptr) return;
    if (t != nullptr) {
        // SDL keeps these on the texture between draws, so they are set back to neutral; the tint
        // travels in the vertices.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    const std::array<SDL_Vertex, 4> v{
        Vertex(corners[0], {uv.xMin(), uv.yMin()}, color), Vertex(corners[1], {uv.xMin(), uv.yMax()}, color),
        Vertex(corners[2], {uv.xMax(), uv.yMax()}, color), Vertex(corners[3], {uv.xMax(), uv.yMin()}, color)};
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must come in
    // order around the quad.
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(&device_.renderer(), t, v.data(), 4, kIndices.data(), 6);
}

void UiPainter::Fan(std::span<const Vector3> points, std::span<const Vector2> uvs, const Texture2D* texture,
                    Color color) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    SDL_Texture* t = texture != nullptr ? device_.Upload(*texture) : nullptr;
    if (texture != nullptr && t == nullptr) return;
    std::vector<SDL_Vertex> v;
    v.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) v.push_back(Vertex(points[i], uvs[i], color));
    std::vector<int> indices;
    // Each triangle starts at point 0, so the outline has to be convex or at least wholly visible
    // from there. Five points give 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(&device_.renderer(), t, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace engine
