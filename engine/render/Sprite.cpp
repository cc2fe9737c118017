/*
 * Builds sprites over a rectangle of a texture. Create checks its arguments and leaves the texture
 * with its caller; LoadResource goes through Create and then gives the sprite the texture it
 * loaded.
 */
#include "engine/render/Sprite.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

Sprite::Sprite(Texture2D& texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(&texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

std::unique_ptr<Sprite> Sprite::Create(Texture2D& texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    // The edges may touch the texture's: 64 pixels wide, x 32 with width 32 passes, width 33
    // throws.
    if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.xMax() > static_cast<float>(texture.width()) || rect.yMax() > static_cast<float>(texture.height())) {
        throw base::ArgumentException("Could not create sprite: the rectangle is outside the texture", "rect");
    }
    // Written as a negation so that NaN is refused too; size() divides by this value.
    if (!(pixelsPerUnit > 0.0f)) {
        throw base::ArgumentException("Could not create sprite: pixels per unit must be positive", "pixelsPerUnit");
    }
    return std::unique_ptr<Sprite>(new Sprite(texture, rect, pivot, pixelsPerUnit));
}

std::unique_ptr<Sprite> Sprite::LoadResource(ResourceStore& store, std::string_view path) {
    std::unique_ptr<Texture2D> texture = Texture2D::LoadResource(store, path);
    if (texture == nullptr) return nullptr;
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    std::unique_ptr<Sprite> sprite = Create(*texture, whole);
    // Only ownership moves, not the texture object, so the handle set in Create still points at
    // it.
    sprite->ownedTexture_ = std::move(texture);
    sprite->SetName(std::string(path));
    return sprite;
}

}  // namespace engine
