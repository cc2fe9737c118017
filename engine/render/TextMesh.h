#pragma once
// Text in the world: drawn at the object's place, turned and scaled with
// it, on the sorting layers like sprites. The font's pixels map to world
// units as sprite pixels do (100 per unit), times characterSize.
// Its material is kept for its users; the text is drawn in `color` alone.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

class TextMesh : public Renderer {
public:
    static constexpr float kFontPixelsPerUnit = 100.0f;

    TextMesh();
    ~TextMesh() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return font_; }
    void SetFont(std::string fontName);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int pixels);
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);

protected:
    bool Draw(const RenderContext& context) override;
    std::string_view defaultShader() const override { return "GUI/Text Shader"; }

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 32;
    float characterSize_ = 1.0f;
    Color color_ = Color::white;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    std::unique_ptr<Texture2D> image_;
    bool dirty_ = true;
};

}  // namespace engine
