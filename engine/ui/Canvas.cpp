/*
 * Fits a screen-space root canvas to the screen and tells the UI system when the draw order must
 * be rebuilt. Layout takes the scale factor from an enabled scaler, then derives size, position
 * and scale from it, in that order. BindServices has to run before the canvas is enabled, as
 * enabling registers it with the UI system.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

// Both change where its tree comes in the draw order.
void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    // Null until BindServices has run; a mode set earlier is still picked up, because OnEnable
    // marks the order too.
    if (ui_ != nullptr) ui_->MarkOrderDirty();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    if (ui_ != nullptr) ui_->MarkOrderDirty();
}

// The floor keeps Layout from dividing by zero or a negative factor.
void Canvas::SetScaleFactor(float factor) { scaleFactor_ = std::max(factor, 0.0001f); }

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

Camera* Canvas::eventCamera() const {
    if (isScreenSpace()) return nullptr;
    Camera* camera = worldCamera();
    return camera != nullptr ? camera : Camera::main();
}

RectTransform& Canvas::rectTransform() const { return RectTransformOf(*this); }

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so that this canvas is not found as its own ancestor.
    const Transform* parent = transform().parent();
    return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        // Keeps overwriting up to the top, so the outermost canvas wins even when objects without
        // one lie between.
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

void Canvas::ForceUpdateCanvases() { Engine::Current().ui().Layout(); }

void Canvas::Layout(Vector2 screenSize) {
    if (!isScreenSpace() || !isRootCanvas()) return;
    // Without an enabled scaler the factor last set stays in force.
    if (const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->isActiveAndEnabled()) {
        SetScaleFactor(scaler->FactorFor(screenSize));
    }
    RectTransform& rt = rectTransform();
    // A 1920 x 1080 screen with factor 2 gives a 960 x 540 rectangle, which the local scale of 2
    // below brings back to full screen size.
    const Vector2 size(screenSize.x / scaleFactor_, screenSize.y / scaleFactor_);
    if (rt.sizeDelta() != size || rt.anchorMin() != Vector2::zero || rt.anchorMax() != Vector2::zero) {
        // With both anchors at one point, the size delta is the size itself; the middle pivot lets
        // the rectangle be placed by the screen's centre.
        rt.SetAnchorMin(Vector2::zero);
        rt.SetAnchorMax(Vector2::zero);
        rt.SetPivot({0.5f, 0.5f});
        rt.SetSizeDelta(size);
    }
    // Canvas space is screen pixels: the centre of the screen, scaled by the
    // factor. Set only when they change: a move is reported through the tree.
    const auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    const Vector3 centre(screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f);
    if (!same(transform().position(), centre)) transform().SetPosition(centre);
    const Vector3 scale(scaleFactor_, scaleFactor_, 1.0f);
    if (!same(transform().localScale(), scale)) transform().SetLocalScale(scale);
}

void Canvas::BindServices(Engine& engine) {
    ui_ = &engine.ui();
    render_ = &engine.render();
}

const RenderView* Canvas::worldView() const { return isScreenSpace() ? nullptr : &render_->view(); }

void Canvas::OnEnable() {
    ui_->canvases_.push_back(this);
    ui_->MarkOrderDirty();
}

void Canvas::OnDisable() {
    // The list holds raw pointers, so the canvas must leave it before it goes away.
    std::erase(ui_->canvases_, this);
    ui_->MarkOrderDirty();
}

void Canvas::OnDestroy() { ui_->MarkOrderDirty(); }

}  // namespace engine
