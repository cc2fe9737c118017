/*
 * Renders text with SDL_ttf into a white texture, returning null at the first step that fails.
 */
#include "engine/render/TextRaster.h"

#include <string>

namespace engine {

std::unique_ptr<Texture2D> RasterizeText(TTF_Font& font, std::string_view text, int wrapWidth,
                                         TextAlignment alignment) {
    if (text.empty()) return nullptr;
    const int align = alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                      : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is state of the font, which other texts may share, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(&font, align);
    // A string_view need not end in a zero byte, which SDL_ttf requires.
    const std::string copy(text);
    SurfacePtr drawn(TTF_RenderUTF8_Blended_Wrapped(&font, copy.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0)));
    if (drawn == nullptr) return nullptr;
    // The Texture2D constructor throws for pixels in another format.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) return nullptr;
    return std::make_unique<Texture2D>(std::move(rgba));
}

}  // namespace engine
