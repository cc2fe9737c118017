/*
 * Builds the placeholder ad as a canvas of its own, with a full-size panel holding a title, a
 * countdown and an optional skip button. Show makes the whole tree under one root, so Hide can
 * remove it by destroying that root. The members kept for later access are set in Show and cleared
 * in Hide, and SetSecondsLeft relies on this to do nothing while no ad is up.
 */
#include "platform/ads/UiAdOverlay.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace platform {
namespace {

using engine::Vector2;

// A child of `parent` spanning the parent's rectangle between the two
// anchors (fractions of the parent).
engine::GameObject& Child(const char* name, engine::Transform& parent, Vector2 anchorMin, Vector2 anchorMax) {
    engine::GameObject& go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    auto& rt = static_cast<engine::RectTransform&>(go.transform());
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    // Zero offsets put the edges exactly on the anchors, so anchors 0.75 to 0.95 take up 20% of
    // the parent's width at every size.
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    return go;
}

engine::Text& Label(const char* name, engine::Transform& parent, Vector2 anchorMin, Vector2 anchorMax, int size) {
    auto& text = Child(name, parent, anchorMin, anchorMax).AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetColor(engine::Color::white);
    // Labels take no touches, so the one covering the skip button doesn't block presses meant for
    // the button.
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

// Takes down an ad that is still up when the overlay goes.
UiAdOverlay::~UiAdOverlay() { Hide(); }

void UiAdOverlay::Show(const std::string& format, const std::string& adUnitId, std::function<void()> skip) {
    // Removes an earlier ad first, so its root isn't left behind when root_ is overwritten.
    Hide();
    engine::GameObject& root = engine::GameObject::Create<engine::RectTransform>("Ad overlay");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    root_ = root;

    // The panel takes every touch, so the game under the ad gets none.
    auto& panel = Child("Panel", root.transform(), {0, 0}, {1, 1}).AddComponent<engine::Image>();
    panel.SetColor({0.05f, 0.05f, 0.08f, 0.92f});
    title_ = Label("Title", panel.transform(), {0.1f, 0.5f}, {0.9f, 0.7f}, 24);
    title_->SetText("Test ad: " + format + " " + adUnitId);
    countdown_ = Label("Countdown", panel.transform(), {0.1f, 0.3f}, {0.9f, 0.45f}, 18);

    // Without a callback there is no button, and skip_ stays null from the Hide above.
    if (skip) {
        engine::GameObject& buttonObject = Child("Skip", panel.transform(), {0.75f, 0.85f}, {0.95f, 0.95f});
        buttonObject.AddComponent<engine::Image>().SetColor({0.3f, 0.3f, 0.35f, 1.0f});
        skip_ = buttonObject.AddComponent<engine::Button>();
        skip_->onClick().Add(std::move(skip));
        Label("Label", buttonObject.transform(), {0, 0}, {1, 1}, 18).SetText("Skip");
    }
}

void UiAdOverlay::Hide() {
    // At the end of the frame: the skip button's own click handler ends the ad.
    if (engine::GameObject* root = root_.get()) engine::Object::Destroy(root);
    // Cleared at once although the objects live until the end of the frame, so later calls in this
    // frame treat the ad as gone. With nothing shown, Hide has no effect.
    root_ = nullptr;
    title_ = nullptr;
    countdown_ = nullptr;
    skip_ = nullptr;
}

void UiAdOverlay::SetSecondsLeft(double seconds) {
    // Rounds up, so 2.5 seconds shows 3 and 0.2 still shows 1; 0 appears only when no time is
    // left.
    if (countdown_) countdown_->SetText(std::to_string(static_cast<int>(std::ceil(seconds))));
}

engine::GameObject* UiAdOverlay::root() const { return root_.get(); }
engine::Text* UiAdOverlay::title() const { return title_.get(); }
engine::Text* UiAdOverlay::countdown() const { return countdown_.get(); }
engine::Button* UiAdOverlay::skipButton() const { return skip_.get(); }

}  // namespace platform
