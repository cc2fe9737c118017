/*
 * Draws text from a cached white image. Changes to the text, font, font size or alignment mark the
 * image stale, and the next Draw rasterizes it again. Character size, colour and anchor are
 * applied while drawing, so changing them keeps the image.
 */
#include "engine/render/TextMesh.h"

#include "engine/math/Color32.h"
#include "engine/object/GameObject.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRaster.h"

#include <cmath>

namespace engine {

TextMesh::TextMesh() : font_(FontLibrary::kDefaultFont) {}
TextMesh::~TextMesh() = default;

void TextMesh::SetText(std::string text) {
    // Setting the same text again keeps the image, so a caller may do so each frame cheaply.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextMesh::SetFont(std::string fontName) {
    font_ = std::move(fontName);
    dirty_ = true;
}

void TextMesh::SetFontSize(int pixels) {
    fontSize_ = pixels;
    dirty_ = true;
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    dirty_ = true;
}

bool TextMesh::Draw(const RenderContext& context) {
    if (dirty_) {
        // Cleared before the attempt: a missing font or empty text is not retried each frame, only
        // after another setter call. The old image goes first, so it cannot linger.
        dirty_ = false;
        image_.reset();
        if (TTF_Font* font = renderSystem().fonts().Get(font_, fontSize_); font != nullptr)
            image_ = RasterizeText(*font, text_, 0, alignment_);
    }
    if (image_ == nullptr) return false;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    // At characterSize 1 and 50 screen pixels per unit this is 0.5: an image 200 pixels wide
    // covers 100.
    const float unit = characterSize_ / kFontPixelsPerUnit * context.pixelsPerUnit();
    const Vector2 size(static_cast<float>(image_->width()) * unit * std::fabs(scale.x),
                       static_cast<float>(image_->height()) * unit * std::fabs(scale.y));
    const Vector2 pivot = AnchorPoint(anchor_);
    const Vector2 at = context.ToScreen(t.position());
    const SDL_FRect dest = context.ToSdl({at.x - pivot.x * size.x, at.y - pivot.y * size.y}, size);
    if (dest.x > context.targetSize.x || dest.y > context.targetSize.y || dest.x + dest.w < 0 || dest.y + dest.h < 0) {
        return false;
    }
    SDL_Texture* texture = context.device.Upload(*image_);
    if (texture == nullptr) return false;
    const Color32 tint(color_);
    // The image is white, so modulating it gives exactly the text's colour.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // The anchor's y counts from the bottom, SDL's centre from the top.
    const SDL_FPoint centre{pivot.x * size.x, (1.0f - pivot.y) * size.y};
    SDL_RenderCopyExF(&context.device.renderer(), texture, nullptr, &dest, -static_cast<double>(t.rotationZ()), &centre,
                      SDL_FLIP_NONE);
    return true;
}

}  // namespace engine
