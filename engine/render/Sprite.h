#pragma once
// A rectangle of a texture drawn in the world: its pivot (0..1 within the
// rectangle, the point at the object's position) and how many texture
// pixels make one world unit (100 by default).
// A sprite keeps a handle to its texture; a sprite loaded from the
// resource folder owns its texture.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string_view>

namespace engine {

class ResourceStore;

class Sprite : public Object {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // `rect` in texture pixels (origin bottom-left); throws
    // base::ArgumentException when it leaves the texture or is empty, or
    // when pixelsPerUnit is not positive.
    static std::unique_ptr<Sprite> Create(Texture2D& texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    // The whole of "<path>.png", pivot at the centre; a missing file is logged with its name.
    static std::unique_ptr<Sprite> LoadResource(ResourceStore& store, std::string_view path);

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    // Normalised (0..1) and in pixels from the rectangle's bottom-left.
    Vector2 normalizedPivot() const { return pivot_; }
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // In world units, at scale 1.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    Sprite(Texture2D& texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

    std::unique_ptr<Texture2D> ownedTexture_;
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine
