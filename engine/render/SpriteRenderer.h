#pragma once
// Draws a sprite at its object's place: turned and scaled with the object,
// tinted by `color` and its material's colour (each pixel multiplied by
// both, so the sprite's own alpha is kept and scaled), flipped on either axis, and, when it
// interacts with masks, shown only inside or only outside them.
// The sprite brings its own texture and rectangle: the material's main
// texture, scale and offset do not change what a sprite shows.

#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteMaskInteraction : std::uint8_t { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class SpriteRenderer : public Renderer {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }

    // The sprite's pixel under a world point, tint and flip applied;
    // transparent outside the sprite.
    Color SampleWorld(Vector3 world) const;

protected:
    bool Draw(const RenderContext& context) override;
    std::string_view defaultShader() const override { return "Sprites/Default"; }

private:
    bool DrawMasked(const RenderContext& context, const SDL_FRect& bounds);
    Color tint() const;

    Ref<Sprite> sprite_;
    Color color_ = Color::white;
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

}  // namespace engine
