#pragma once
// UI text: drawn inside its rectangle at its alignment, lines wrapped to
// the rectangle's width (or not, with horizontal overflow). A "\n" in the
// text breaks the line; the two characters '\' 'n' stay as they are.

#include "engine/render/TextAnchor.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class FontLibrary;

class Text : public Graphic {
public:
    enum class HorizontalWrapMode : std::uint8_t { Wrap = 0, Overflow = 1 };

    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);

    // The unwrapped size of the text in pixels; zero when it cannot be drawn.
    Vector2 preferredSize() const override;

protected:
    void BindServices(Engine& engine) override;
    void Paint(UiPainter& painter, Color color, Vector2 offset) override;

private:
    const Texture2D* Raster(int wrapWidth);

    FontLibrary* fonts_ = nullptr;
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
    std::unique_ptr<Texture2D> raster_;
    int rasterWrap_ = -1;
    bool dirty_ = true;
};

}  // namespace engine
