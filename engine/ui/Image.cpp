/*
 * Paints a rectangle, whole or partly filled, as one quad, or as a fan around its centre for a
 * radial fill. The filled part is worked out in fractions of the unit square, and the same
 * fractions pick points both in the rectangle and in the sprite's part of the texture, so a
 * partial fill cuts the picture instead of squeezing it. Without a sprite the painter gets a null
 * texture and the colour.
 */
#include "engine/ui/Image.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

// The sprite's part of its texture, in fractions.
Rect UvOf(const Sprite* sprite) {
    if (sprite == nullptr || sprite->texture() == nullptr) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(sprite->texture()->width());
    const float h = static_cast<float>(sprite->texture()->height());
    const Rect r = sprite->rect();
    // In a texture 256 wide, a sprite at x 64 with width 32 gives x 0.25 and width 0.125.
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

// The point of `r` at fractions (fx, fy), and of the uv rectangle alike.
Vector2 At(Rect r, float fx, float fy) { return {r.x + r.width * fx, r.y + r.height * fy}; }

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Vector2 Image::preferredSize() const {
    const Sprite* sprite = sprite_.get();
    return sprite != nullptr ? sprite->rect().size() : Vector2(0.0f, 0.0f);
}

void Image::Paint(UiPainter& painter, Color color, Vector2 offset) {
    const Sprite* sprite = sprite_.get();
    const Texture2D* texture = sprite != nullptr ? sprite->texture() : nullptr;
    const Rect uv = UvOf(sprite);
    Rect r = rectTransform().rect();
    r.x += offset.x;
    r.y += offset.y;
    float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        if (fillMethod_ == FillMethod::Horizontal) {
            // Amount 0.3 from origin 1 keeps 0.7 to 1; any other origin value keeps 0 to 0.3.
            if (fillOrigin_ == 1)
                x0 = 1.0f - fillAmount_;
            else
                x1 = fillAmount_;
        } else if (fillMethod_ == FillMethod::Vertical) {
            if (fillOrigin_ == 1)
                y0 = 1.0f - fillAmount_;
            else
                y1 = fillAmount_;
        } else if (fillAmount_ < 1.0f) {
            // A radial fill of exactly 1 does not come here: it covers the whole square, so the
            // quad below draws it.
            PaintRadial(painter, color, offset, uv);
            return;
        }
    }
    const Transform& t = transform();
    auto world = [&](float fx, float fy) {
        const Vector2 p = At(r, fx, fy);
        return t.TransformPoint({p.x, p.y, 0.0f});
    };
    // Corners go round from (x0, y0) by way of (x0, y1); the first and third match uvMin and
    // uvMax.
    const std::array<Vector3, 4> corners{world(x0, y0), world(x0, y1), world(x1, y1), world(x1, y0)};
    const Vector2 uvMin = At(uv, x0, y0);
    const Vector2 uvMax = At(uv, x1, y1);
    painter.Quad(corners, texture, Rect::MinMaxRect(uvMin.x, uvMin.y, uvMax.x, uvMax.y), color);
}

void Image::PaintRadial(UiPainter& painter, Color color, Vector2 offset, Rect uv) {
    Rect r = rectTransform().rect();
    r.x += offset.x;
    r.y += offset.y;
    const Transform& t = transform();
    // Start direction by origin: bottom, right, top, left; angles in radians, anticlockwise from +x.
    static constexpr float kStart[4] = {-std::numbers::pi_v<float> / 2, 0.0f, std::numbers::pi_v<float> / 2,
                                        std::numbers::pi_v<float>};
    const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow anticlockwise, so a clockwise fill sweeps negatively: 0.25 from the bottom runs
    // from -90 to -180 degrees, over the lower left quarter.
    const float sweep = 2.0f * std::numbers::pi_v<float> * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
    // A full turn would take 64 steps and a half takes 32; small fills still get two.
    const int steps = std::max(2, static_cast<int>(std::ceil(64.0f * fillAmount_)));
    std::vector<Vector3> points;
    std::vector<Vector2> uvs;
    auto add = [&](float fx, float fy) {
        const Vector2 p = At(r, fx, fy);
        points.push_back(t.TransformPoint({p.x, p.y, 0.0f}));
        uvs.push_back(At(uv, fx, fy));
    };
    // The centre comes first as the hub of the fan; the loop then adds steps + 1 edge points, so
    // both ends of the sweep are included.
    add(0.5f, 0.5f);
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float dx = std::cos(a);
        const float dy = std::sin(a);
        // Out from the centre to the edge of the unit square.
        const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        // At 45 degrees dx and dy are about 0.707 and so is the reach, which lands on the corner
        // (1, 1).
        add(0.5f + dx * reach, 0.5f + dy * reach);
    }
    const Sprite* sprite = sprite_.get();
    painter.Fan(points, uvs, sprite != nullptr ? sprite->texture() : nullptr, color);
}

}  // namespace engine
