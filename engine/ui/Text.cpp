/*
 * Draws a string as one textured quad, from a raster kept between paints. Setters only mark the
 * raster stale, and the next Paint makes it again through Raster; those that can change the
 * preferred size also ask for a new layout. BindServices must run before painting or measuring,
 * since both read fonts_.
 */
#include "engine/ui/Text.h"

#include "engine/object/GameObject.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRaster.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

#include <cmath>

namespace engine {

Text::Text() : font_(FontLibrary::kDefaultFont) {}
Text::~Text() = default;

void Text::BindServices(Engine& engine) {
    Graphic::BindServices(engine);
    fonts_ = &engine.render().fonts();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    SetLayoutDirty();
}
void Text::SetFont(std::string font) {
    font_ = std::move(font);
    dirty_ = true;
    SetLayoutDirty();
}
void Text::SetFontSize(int size) {
    fontSize_ = size;
    dirty_ = true;
    SetLayoutDirty();
}
void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    dirty_ = true;
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    wrap_ = mode;
    dirty_ = true;
    SetLayoutDirty();
}

Vector2 Text::preferredSize() const {
    TTF_Font* font = fonts_->Get(font_, fontSize_);
    if (font == nullptr || text_.empty()) return {0.0f, 0.0f};
    // Rasterizes anew at each call and leaves the kept raster alone; the wrap width of 0 means no
    // wrapping.
    const std::unique_ptr<Texture2D> lines = RasterizeText(*font, text_, 0, AlignmentOf(alignment_));
    return lines != nullptr ? Vector2(float(lines->width()), float(lines->height())) : Vector2(0.0f, 0.0f);
}

const Texture2D* Text::Raster(int wrapWidth) {
    // A null result is kept as well, so a font that was not found is asked for again only after a
    // setter marks the text or the wrap width changes.
    if (dirty_ || wrapWidth != rasterWrap_) {
        dirty_ = false;
        rasterWrap_ = wrapWidth;
        TTF_Font* font = fonts_->Get(font_, fontSize_);
        raster_ = font != nullptr ? RasterizeText(*font, text_, wrapWidth, AlignmentOf(alignment_)) : nullptr;
    }
    return raster_.get();
}

void Text::Paint(UiPainter& painter, Color color, Vector2 offset) {
    const Rect r = rectTransform().rect();
    // At least 1, because a rectangle narrower than a pixel would otherwise give 0 and turn
    // wrapping off.
    const int wrap = wrap_ == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(std::floor(r.width))) : 0;
    const Texture2D* lines = Raster(wrap);
    if (lines == nullptr) return;
    const Vector2 size(static_cast<float>(lines->width()), static_cast<float>(lines->height()));
    const Vector2 anchor = AnchorPoint(alignment_);
    const Vector2 at(r.x + (r.width - size.x) * anchor.x + offset.x, r.y + (r.height - size.y) * anchor.y + offset.y);
    const Transform& t = transform();
    const std::array<Vector3, 4> corners{
        t.TransformPoint({at.x, at.y, 0.0f}), t.TransformPoint({at.x, at.y + size.y, 0.0f}),
        t.TransformPoint({at.x + size.x, at.y + size.y, 0.0f}), t.TransformPoint({at.x + size.x, at.y, 0.0f})};
    painter.Quad(corners, lines, {0.0f, 0.0f, 1.0f, 1.0f}, color);
}

}  // namespace engine
