#pragma once
// The texel of a sprite under a point of its object's local space (in
// world units at scale 1, origin at the pivot).

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace engine {

// Transparent outside the sprite.
inline Color SampleSprite(const Sprite& sprite, Vector2 local, bool flipX = false, bool flipY = false) {
    const Texture2D* texture = sprite.texture();
    if (texture == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
    const Vector2 size = sprite.size();
    const Vector2 pivot = sprite.normalizedPivot();
    float u = local.x / size.x + pivot.x;
    float v = local.y / size.y + pivot.y;
    if (flipX) u = 1.0f - u;
    if (flipY) v = 1.0f - v;
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
    const Rect rect = sprite.rect();
    const int x = static_cast<int>(std::floor(rect.x + u * rect.width));
    const int y = static_cast<int>(std::floor(rect.y + v * rect.height));
    return texture->GetPixel(x, y);
}

}  // namespace engine
