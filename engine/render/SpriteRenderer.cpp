/*
 * Draws a sprite in one of two ways. Draw works out the size, flip, pivot and screen bounds and
 * gives up early when nothing would show. Without mask interaction it then lets SDL copy the
 * texture, turned and tinted. With it, DrawMasked samples each target pixel within the same
 * bounds, tests it against the masks and copies the result as a temporary texture. Both return
 * whether something was drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/math/Color32.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteSampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Alpha is multiplied as well: 0.5 by 0.5 gives 0.25.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Strict comparisons: a rectangle that merely touches the target's edge does not overlap it.
bool Overlaps(const SDL_FRect& r, Vector2 target) {
    return r.x < target.x && r.y < target.y && r.x + r.w > 0.0f && r.y + r.h > 0.0f;
}

}  // namespace

Color SpriteRenderer::tint() const { return Multiply(color_, sharedMaterial()->color()); }

Color SpriteRenderer::SampleWorld(Vector3 world) const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
    const Vector3 local = transform().InverseTransformPoint(world);
    return Multiply(SampleSprite(*sprite, local, flipX_, flipY_), tint());
}

bool SpriteRenderer::Draw(const RenderContext& context) {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr || sprite->texture() == nullptr) return false;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const float ppu = context.pixelsPerUnit();
    // The scale's sign is dropped here and returns below as a flip, since a size must be positive.
    // A zero scale draws nothing.
    const Vector2 size(sprite->size().x * std::fabs(scale.x) * ppu, sprite->size().y * std::fabs(scale.y) * ppu);
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    // A set flip and a negative scale on the same axis cancel out.
    const bool flipH = flipX_ != (scale.x < 0.0f);
    const bool flipV = flipY_ != (scale.y < 0.0f);
    Vector2 pivot = sprite->normalizedPivot();
    // Mirroring moves the pivot to the other side of the rectangle: 0.25 becomes 0.75, so the same
    // sprite pixel stays at the object's position.
    if (flipH) pivot.x = 1.0f - pivot.x;
    if (flipV) pivot.y = 1.0f - pivot.y;
    const Vector2 at = context.ToScreen(t.position());
    const SDL_FRect dest = context.ToSdl({at.x - pivot.x * size.x, at.y - pivot.y * size.y}, size);
    // A turned sprite stays within the circle through its farthest corner.
    const float reach =
        std::hypot(std::max(pivot.x, 1.0f - pivot.x) * size.x, std::max(pivot.y, 1.0f - pivot.y) * size.y);
    // A 60 x 80 sprite with a centred pivot reaches hypot(30, 40) = 50 pixels, giving a 100 x 100
    // box at any angle. The y is turned over for SDL, whose origin is at the top.
    const SDL_FRect bounds{at.x - reach, context.targetSize.y - at.y - reach, 2.0f * reach, 2.0f * reach};
    if (!Overlaps(bounds, context.targetSize)) return false;
    if (maskInteraction_ != SpriteMaskInteraction::None) return DrawMasked(context, bounds);

    SDL_Texture* texture = context.device.Upload(*sprite->texture());
    if (texture == nullptr) return false;
    const Rect r = sprite->rect();
    // The sprite's rectangle counts y from the bottom, SDL from the top: in a texture 128 high, a
    // rectangle from y 0 to 32 starts at row 96.
    const SDL_Rect source{static_cast<int>(r.x), sprite->texture()->height() - static_cast<int>(r.yMax()),
                          static_cast<int>(r.width), static_cast<int>(r.height)};
    const Color32 mod(tint());
    // The modulation stays on the SDL texture, which other sprites may share, so it is set before
    // each copy.
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    // SDL measures the turning point from the top left of dest: pivot y 0.25 on a height of 40
    // lies 30 down.
    const SDL_FPoint centre{pivot.x * size.x, (1.0f - pivot.y) * size.y};
    const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise for positive angles, hence the negated rotation.
    SDL_RenderCopyExF(&context.device.renderer(), texture, &source, &dest, -static_cast<double>(t.rotationZ()), &centre,
                      static_cast<SDL_RendererFlip>(flip));
    return true;
}

bool SpriteRenderer::DrawMasked(const RenderContext& context, const SDL_FRect& bounds) {
    // Pixel by pixel on the CPU: the software renderer has no stencil.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)));
    // Start rounds down and end rounds up, then both are clipped to the target: bounds from -3.2
    // to 10.4 cover columns 0 to 10.
    const int x1 = std::min(static_cast<int>(context.targetSize.x), static_cast<int>(std::ceil(bounds.x + bounds.w)));
    const int y1 = std::min(static_cast<int>(context.targetSize.y), static_cast<int>(std::ceil(bounds.y + bounds.h)));
    if (x1 <= x0 || y1 <= y0) return false;
    SurfacePtr pixels = MakeRgbaSurface(x1 - x0, y1 - y0);
    if (pixels == nullptr) return false;
    const bool inside = maskInteraction_ == SpriteMaskInteraction::VisibleInsideMask;
    std::vector<const SpriteMask*> masks;
    // The choice of masks does not depend on the pixel, so it is made once before the loops.
    for (const SpriteMask* mask : context.masks) {
        if (mask->ActsOn(*this)) masks.push_back(mask);
    }
    bool any = false;
    for (int sy = y0; sy < y1; ++sy) {
        auto* row = static_cast<std::uint8_t*>(pixels->pixels) + (sy - y0) * pixels->pitch;
        for (int sx = x0; sx < x1; ++sx) {
            // The centre of the target pixel, in our y-up screen space.
            const Vector3 world =
                context.ToWorld({static_cast<float>(sx) + 0.5f, context.targetSize.y - static_cast<float>(sy) - 0.5f});
            Color c = SampleWorld(world);
            if (c.a > 0.0f) {
                const bool masked = std::any_of(masks.begin(), masks.end(),
                                                [&world](const SpriteMask* m) { return m->Contains(world); });
                // With no mask acting, masked stays false: an inside sprite vanishes and an
                // outside sprite shows whole.
                if (masked != inside) c.a = 0.0f;
            }
            const Color32 out(c);
            std::uint8_t* p = row + (sx - x0) * 4;
            p[0] = out.r;
            p[1] = out.g;
            p[2] = out.b;
            p[3] = out.a;
            any = any || out.a != 0;
        }
    }
    // Saves creating a texture when each pixel came out transparent.
    if (!any) return false;
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(&context.device.renderer(), pixels.get()));
    if (texture == nullptr) return false;
    // Blending lets the pixels with alpha 0 leave the target as it was.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    const SDL_Rect dest{x0, y0, x1 - x0, y1 - y0};
    // Rotation and scale are already in the sampled pixels, so a plain copy is enough.
    SDL_RenderCopy(&context.device.renderer(), texture.get(), nullptr, &dest);
    return true;
}

}  // namespace engine
