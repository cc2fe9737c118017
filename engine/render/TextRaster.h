#pragma once
// Text drawn into white RGBA pixels (tinted when drawn). Lines break at
// '\n' and, with a wrap width, between words; the two characters '\' 'n'
// are drawn as they are.

#include "engine/render/TextAnchor.h"
#include "engine/render/Texture2D.h"

#include <SDL_ttf.h>

#include <memory>
#include <string_view>

namespace engine {

// None for empty text or when the font cannot draw it. wrapWidth 0: no wrapping.
std::unique_ptr<Texture2D> RasterizeText(TTF_Font& font, std::string_view text, int wrapWidth, TextAlignment alignment);

}  // namespace engine
