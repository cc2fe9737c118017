/*
 * Swaps the sprite of an image by index, after checking the index against the list.
 */
#include "game/frame/gui/ImageSwitcher.h"

#include "base/Format.h"
#include "engine/log/Debug.h"

namespace DravEngine::GUI {

void ImageSwitcher::Switch(int imageIndex) {
    // With three sprites, 0 to 2 pass, while -1 and 3 are refused and the image keeps its sprite.
    if (imageIndex < 0 || static_cast<std::size_t>(imageIndex) >= sprites.size()) {
        engine::Debug::LogWarning(
            base::Format("ImageSwitcher: no sprite {0} among {1}", imageIndex, static_cast<int>(sprites.size())), this);
        return;
    }
    image->SetSprite(sprites[static_cast<std::size_t>(imageIndex)].get());
}

}  // namespace DravEngine::GUI
