#pragma once
// Puts one of its sprites on an image; an index outside the sprites changes
// nothing and is logged as a warning.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace DravEngine::GUI {

class ImageSwitcher : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    std::vector<engine::Ref<engine::Sprite>> sprites;

    void Switch(int imageIndex);
};

}  // namespace DravEngine::GUI
