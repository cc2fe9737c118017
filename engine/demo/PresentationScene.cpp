/*
 * Fills the active scene with sprites and world text, then with a screen-space canvas. Build gets
 * each picture from MakeSprite, which stores the texture and sprite in this object's vectors
 * before AddSprite hands the sprite to a renderer, so the object has to outlive what is drawn from
 * it. Canvas children come from Ui, which pins each to one point of its parent.
 */
#include "engine/demo/PresentationScene.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::demo {
namespace {

void AddSprite(const char* name, Sprite& sprite, Vector3 at, const char* layer, int order = 0) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(&sprite);
    r.SetSortingLayerName(layer);
    r.SetSortingOrder(order);
}

// Both anchors and the pivot share one point, so the size delta is the plain size and the position
// is the offset from that point of the parent, y up: anchor {0, 1} with {8, -6} lies 8 right of
// and 6 below the top left corner.
RectTransform& Ui(const char* name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& go = GameObject::Create<RectTransform>(name, &parent);
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

}  // namespace

std::unique_ptr<Texture2D> SolidTexture(int width, int height, Color32 color) {
    auto texture = std::make_unique<Texture2D>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, color);
    }
    return texture;
}

Sprite& PresentationScene::MakeSprite(int w, int h, Color32 color) {
    textures.push_back(SolidTexture(w, h, color));
    // The texture is on the heap and stays put when the vector grows, so sprites made earlier keep
    // a good reference.
    sprites.push_back(Sprite::Create(*textures.back(), Rect(0, 0, float(w), float(h)), {0.5f, 0.5f}, 10.0f));
    return *sprites.back();
}

void PresentationScene::Build() {
    // Added front to back, so that only the sorting can put them in order.
    AddSprite("front", MakeSprite(10, 10, kGreen), {-1.5f, 0.3f, 0}, "Front");
    AddSprite("middle", MakeSprite(10, 10, kRed), {-2.0f, 0.0f, 0}, "Default");
    // 60 x 30 pixels at 10 per unit make 6 x 3 units. Its order 5 is the highest here, so it would
    // cover the others if order counted before layer.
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
    // On a larger screen (the page's canvas fills its window) the canvas grows with the world, by height.
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({float(kWidth), float(kHeight)});
    // At 1 only the height counts: a 640 x 360 screen gives 360 / 180 = 2, so the 60 x 30 panel
    // covers 120 x 60 pixels.
    scaler.SetMatchWidthOrHeight(1.0f);
    Transform& canvas = canvasObject.transform();
    Ui("panel", canvas, {0, 0}, {10, 10}, {60, 30}).gameObject().AddComponent<Image>().SetColor(kPanel);
    auto& score = Ui("score", canvas, {0, 1}, {8, -6}, {150, 30}).gameObject().AddComponent<Text>();
    score.SetText("Score 42");
    score.SetFontSize(20);
    RectTransform& buttonRect = Ui("button", canvas, {1, 0}, {-10, 10}, {90, 36});
    buttonRect.gameObject().AddComponent<Image>().SetColor(kButton);
    // Null until Build has run; the game object holds the component, this is only a pointer to it.
    button = &buttonRect.gameObject().AddComponent<Button>();
    RectTransform& caption = Ui("caption", buttonRect.transform(), {0.5f, 0.5f}, {0, 0}, {90, 36});
    auto& play = caption.gameObject().AddComponent<Text>();
    play.SetText("Play");
    play.SetFontSize(18);
    play.SetAlignment(TextAnchor::MiddleCenter);
}

}  // namespace engine::demo
