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

#include <algorithm>

namespace engine {
namespace {

// Active graphics of the tree below `object`, in hierarchy order.
void Collect(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled()) out.push_back(g);
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i).gameObject(), out);
}

// The layout groups that need it, parents before children (a parent's
// layout may change a child group's size), then the rectangles.
void LayoutTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) {
        if (group->isActiveAndEnabled() && group->NeedsLayout()) group->SetLayout();
    }
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) LayoutTree(t.GetChild(i).gameObject());
}

}  // namespace

UiSystem::UiSystem(Engine& engine, RenderSystem& render) : engine_(engine), render_(render) {
    overlayToken_ = render_.overlays().Add([this](RenderDevice& device) { Draw(device); });
    // A rectangle moved under another parent takes its place in the new one.
    reparentedToken_ = engine_.objects().changes().on(ObjectChange::Reparented).Add([](GameObject& object) {
        if (auto* rect = dynamic_cast<RectTransform*>(&object.transform())) rect->Apply();
    });
    // Children added, removed or reordered, and objects turning active or
    // inactive, change what the groups above them place.
    childrenToken_ = engine_.objects().changes().on(ObjectChange::Children).Add([](GameObject& object) {
        LayoutRebuilder::MarkLayoutForRebuild(object);
    });
    activityToken_ = engine_.objects().changes().on(ObjectChange::Activity).Add([](GameObject& object) {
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

std::vector<Canvas*> UiSystem::RootsInOrder() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (c->isRootCanvas()) roots.push_back(c);
    }
    // World-space canvases first, then by sorting order; ties keep the order of enabling.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        return a->sortingOrder() < b->sortingOrder();
    });
    return roots;
}

void UiSystem::Layout() {
    const Vector2 screen = screenSize();
    for (Canvas* c : RootsInOrder()) {
        c->Layout(screen);
        LayoutTree(c->gameObject());
        c->rectTransform().Apply();
    }
}

std::vector<Graphic*> UiSystem::DrawOrder() const {
    std::vector<Graphic*> graphics;
    for (const Canvas* c : RootsInOrder()) Collect(c->gameObject(), graphics);
    return graphics;
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) const {
    const Vector2 screen = screenSize();
    const std::vector<Graphic*> graphics = DrawOrder();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        // The cheap test first: most graphics are not under the point.
        if (!g->raycastTarget() || !g->HitsScreenPoint(screenPoint, screen)) continue;
        if (CanvasGroup::Of(g->gameObject()).blocksRaycasts) return g;
    }
    return nullptr;
}

void UiSystem::Draw(RenderDevice& device) {
    Layout();
    const Vector2 screen = screenSize();
    for (const Canvas* c : RootsInOrder()) {
        const RenderView* view = c->isScreenSpace() ? nullptr : &render_.view();
        UiPainter painter(device, view, screen);
        std::vector<Graphic*> graphics;
        Collect(c->gameObject(), graphics);
        const auto toScreen = [&painter](Vector3 point) { return painter.ToScreen(point); };
        for (Graphic* g : graphics) {
            const float alpha = CanvasGroup::Of(g->gameObject()).alpha;
            if (alpha <= 0.0f) continue;
            const std::optional<Rect> clip =
                g->maskable() ? RectMask2D::ClipOf(g->gameObject(), toScreen) : std::nullopt;
            if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) continue;
            painter.SetClip(clip);
            g->Render(painter, alpha);
        }
        painter.SetClip(std::nullopt);
    }
}

}  // namespace engine
