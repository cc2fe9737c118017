#include "engine/ui/UiSystem.h"

#include "engine/object/GameObject.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/ObjectSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

#include <functional>
#include <span>

namespace engine {
namespace {

// Whether a change at `object` can touch a UI tree: UI objects have rect
// transforms, and a plain object inside a tree has one above it. The game's
// other objects come and go without rebuilding the UI's order.
bool InUiTree(GameObject& object) {
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (TypeRecordOf(*t).Is<RectTransform>(*t)) return true;
    }
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, RenderSystem& render) : engine_(engine), render_(render) {
    overlayToken_ = render_.overlays().Add([this](RenderDevice& device) { Draw(device); });
    // A rectangle moved under another parent takes its place in the new one.
    reparentedToken_ = engine_.objects().changes().on(ObjectChange::Reparented).Add([this](GameObject& object) {
        if (InUiTree(object)) order_.MarkDirty();
        if (auto* rect = dynamic_cast<RectTransform*>(&object.transform())) rect->Apply();
    });
    // Children added, removed or reordered, and objects turning active or
    // inactive, change what the groups above them place, and the draw order.
    childrenToken_ = engine_.objects().changes().on(ObjectChange::Children).Add([this](GameObject& object) {
        if (InUiTree(object)) order_.MarkDirty();
        LayoutRebuilder::MarkLayoutForRebuild(object);
    });
    activityToken_ = engine_.objects().changes().on(ObjectChange::Activity).Add([this](GameObject& object) {
        if (InUiTree(object)) order_.MarkDirty();
        LayoutRebuilder::MarkLayoutForRebuild(object);
    });
}

UiSystem::~UiSystem() {
    render_.overlays().Remove(overlayToken_);
    engine_.objects().changes().on(ObjectChange::Reparented).Remove(reparentedToken_);
    engine_.objects().changes().on(ObjectChange::Children).Remove(childrenToken_);
    engine_.objects().changes().on(ObjectChange::Activity).Remove(activityToken_);
}

Vector2 UiSystem::screenSize() const {
    const RenderDevice* device = render_.device();
    if (device == nullptr) return screenSize_;
    return {static_cast<float>(device->width()), static_cast<float>(device->height())};
}

UiDrawOrder& UiSystem::order() const {
    order_.Refresh(canvases_);
    return order_;
}

void UiSystem::Layout() {
    const Vector2 screen = screenSize();
    const UiDrawOrder& order = this->order();
    for (const UiDrawOrder::Root& root : order.roots()) {
        root.canvas->Layout(screen);
        // Parents before children: a parent's layout may change a child group's size.
        for (LayoutGroup* group : order.groups(root)) {
            if (group->isActiveAndEnabled() && group->NeedsLayout()) group->SetLayout();
        }
        root.canvas->rectTransform().Apply();
    }
}

std::vector<Graphic*> UiSystem::DrawOrder() const {
    std::vector<Graphic*> graphics;
    const UiDrawOrder& order = this->order();
    for (const UiDrawOrder::Root& root : order.roots()) {
        const std::span<Graphic* const> own = order.graphics(root);
        graphics.insert(graphics.end(), own.begin(), own.end());
    }
    return graphics;
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) const { return order().Raycast(screenPoint, screenSize()); }

void UiSystem::Draw(RenderDevice& device) {
    Layout();
    const Vector2 screen = screenSize();
    UiDrawOrder& order = this->order();
    for (const UiDrawOrder::Root& root : order.roots()) {
        const RenderView* view = root.canvas->isScreenSpace() ? nullptr : &render_.view();
        UiPainter painter(device, view, screen);
        const std::function<Vector2(Vector3)> toScreen = [&painter](Vector3 point) { return painter.ToScreen(point); };
        order.ForEachClip(root, toScreen, [&painter](Graphic& g, std::optional<Rect> clip) {
            const float alpha = CanvasGroup::Of(g.gameObject()).alpha;
            if (alpha <= 0.0f) return;
            if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) return;
            painter.SetClip(clip);
            g.Render(painter, alpha);
        });
        painter.SetClip(std::nullopt);
    }
}

}  // namespace engine
