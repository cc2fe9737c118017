#pragma once
// A small scene that uses every kind of drawing: sprites on three sorting
// layers, world text, and a screen-space canvas with an image, a text and a
// button. Built into the active scene; the returned object keeps the
// pictures alive. Made for a 320 x 180 screen with the render system's
// default view at orthographic size 2.5 (36 pixels per unit, the origin at
// pixel (160, 90)).

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/PresentationFixtures.h"

#include <memory>
#include <vector>

namespace engine::testing {

struct PresentationScene {
    static constexpr Color32 kBackdrop{30, 40, 90, 255};
    static constexpr Color32 kRed{220, 40, 40, 255};
    static constexpr Color32 kGreen{40, 200, 60, 255};
    static constexpr Color32 kPanel{240, 200, 40, 255};
    static constexpr Color32 kButton{90, 90, 90, 255};

    std::vector<std::unique_ptr<Texture2D>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
    Button* button = nullptr;

    static std::vector<std::string> Layers() { return {"Back", "Default", "Front"}; }

    Sprite& MakeSprite(int w, int h, Color32 color) {
        textures.push_back(SolidTexture(w, h, color));
        sprites.push_back(Sprite::Create(*textures.back(), Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 10.0f));
        return *sprites.back();
    }

    SpriteRenderer& AddSprite(const char* name, Sprite& sprite, Vector3 at, const char* layer, int order = 0) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& r = go.AddComponent<SpriteRenderer>();
        r.SetSprite(&sprite);
        r.SetSortingLayerName(layer);
        r.SetSortingOrder(order);
        return r;
    }

    static RectTransform& Ui(const char* name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject& go = GameObject::Create<RectTransform>(name, &parent);
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetAnchorMin(anchor);
        rt.SetAnchorMax(anchor);
        rt.SetPivot(anchor);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }

    void Build() {
        // Added front to back, so that only the sorting can put them in order.
        AddSprite("front", MakeSprite(10, 10, kGreen), {-1.5f, 0.3f, 0}, "Front");
        AddSprite("middle", MakeSprite(10, 10, kRed), {-2.0f, 0.0f, 0}, "Default");
        AddSprite("backdrop", MakeSprite(60, 30, kBackdrop), {0, 0, 0}, "Back", 5);

        GameObject& label = GameObject::Create("world text");
        label.transform().SetPosition({1.5f, 0.8f, 0});
        auto& text = label.AddComponent<TextMesh>();
        text.SetText("Vornak");
        text.SetFontSize(40);
        text.SetCharacterSize(2.0f);
        text.SetColor(Color::white);

        GameObject& canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvasObject.AddComponent<Canvas>();
        Transform& canvas = canvasObject.transform();
        Ui("panel", canvas, {0, 0}, {10, 10}, {60, 30}).gameObject().AddComponent<Image>().SetColor(kPanel);
        auto& score = Ui("score", canvas, {0, 1}, {8, -6}, {150, 30}).gameObject().AddComponent<Text>();
        score.SetText("Score 42");
        score.SetFontSize(20);
        RectTransform& buttonRect = Ui("button", canvas, {1, 0}, {-10, 10}, {90, 36});
        buttonRect.gameObject().AddComponent<Image>().SetColor(kButton);
        button = &buttonRect.gameObject().AddComponent<Button>();
        RectTransform& caption = Ui("caption", buttonRect.transform(), {0.5f, 0.5f}, {0, 0}, {90, 36});
        auto& play = caption.gameObject().AddComponent<Text>();
        play.SetText("Play");
        play.SetFontSize(18);
        play.SetAlignment(TextAnchor::MiddleCenter);
    }
};

// How many pixels of a screen rectangle (bottom-left origin) are near `color`.
inline int CountNear(const SDL_Surface& pixels, Rect area, Color32 color, int tolerance = 40) {
    int n = 0;
    for (int y = int(area.y); y < int(area.yMax()); ++y) {
        for (int x = int(area.x); x < int(area.xMax()); ++x) n += Near(PixelAt(pixels, x, y), color, tolerance) ? 1 : 0;
    }
    return n;
}

}  // namespace engine::testing
