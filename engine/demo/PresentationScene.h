#pragma once
// A small scene that uses every kind of drawing: sprites on three sorting
// layers, world text, and a screen-space canvas with an image, a text and a
// button. Built into the active scene; the object keeps the pictures alive.
// Made for a 320 x 180 screen with the render system's default view at
// orthographic size 2.5 (36 pixels per unit, the origin at pixel (160, 90));
// on a larger screen of the same shape everything grows alike.
// The headless screenshot, the window and the page all show this one.

#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::demo {

// A texture of one colour.
std::unique_ptr<Texture2D> SolidTexture(int width, int height, Color32 color);

struct PresentationScene {
    static constexpr Color32 kBackdrop{30, 40, 90, 255};
    static constexpr Color32 kRed{220, 40, 40, 255};
    static constexpr Color32 kGreen{40, 200, 60, 255};
    static constexpr Color32 kPanel{240, 200, 40, 255};
    static constexpr Color32 kButton{90, 90, 90, 255};
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    static constexpr float kOrthographicSize = 2.5f;

    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
    Button* button = nullptr;

    static std::vector<std::string> Layers() { return {"Back", "Default", "Front"}; }

    void Build();

private:
    Sprite& MakeSprite(int w, int h, Color32 color);
};

}  // namespace engine::demo
