/*
 * Flattens the trees under the root canvases into arrays, and answers hit tests and clip queries
 * by index into them. Refresh has to run before the arrays are read, because marking only sets a
 * flag, and the raw pointers and spans hold until the next rebuild. What a query works out for a
 * node stays in scratch_ and counts only while its stamp equals stamp_; Raycast and BeginClips
 * each begin a new stamp.
 */
#include "engine/ui/UiDrawOrder.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentsOf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace engine {
namespace {

int SpaceOf(const Canvas& canvas) { return canvas.isScreenSpace() ? 0 : 1; }

}  // namespace

void UiDrawOrder::Refresh(const std::vector<Canvas*>& canvases) {
    if (dirty_) Rebuild(canvases);
}

std::span<Graphic* const> UiDrawOrder::graphics(const Root& root) const {
    // The ranges are half open: firstGraphic 3 and endGraphic 7 give the four graphics from 3 to
    // 6.
    return std::span<Graphic* const>(graphics_).subspan(static_cast<std::size_t>(root.firstGraphic),
                                                        static_cast<std::size_t>(root.endGraphic - root.firstGraphic));
}

std::span<LayoutGroup* const> UiDrawOrder::groups(const Root& root) const {
    return std::span<LayoutGroup* const>(groups_).subspan(static_cast<std::size_t>(root.firstGroup),
                                                          static_cast<std::size_t>(root.endGroup - root.firstGroup));
}

void UiDrawOrder::Rebuild(const std::vector<Canvas*>& canvases) {
    roots_.clear();
    nodes_.clear();
    graphics_.clear();
    graphicNodes_.clear();
    groups_.clear();
    for (Canvas* c : canvases) {
        // A nested canvas is left out here because Add reaches it from its root; listing it as
        // well would enter its graphics twice.
        if (c->isRootCanvas()) roots_.push_back({c});
    }
    // Raycast reads the graphics backwards, so the root sorted last, a screen-space one if there
    // is any, is tried first.
    std::stable_sort(roots_.begin(), roots_.end(), [](const Root& a, const Root& b) {
        if (a.canvas->isScreenSpace() != b.canvas->isScreenSpace()) return !a.canvas->isScreenSpace();
        return a.canvas->sortingOrder() < b.canvas->sortingOrder();
    });
    for (Root& root : roots_) {
        root.firstNode = static_cast<int>(nodes_.size());
        root.firstGraphic = static_cast<int>(graphics_.size());
        root.firstGroup = static_cast<int>(groups_.size());
        // An inactive canvas object adds nothing, which leaves its ranges empty and firstNode
        // pointing at no node of its own.
        Add(root.canvas->transform(), -1);
        root.endGraphic = static_cast<int>(graphics_.size());
        root.endGroup = static_cast<int>(groups_.size());
    }
    // One entry per node, at the same index. The zero stamps match no query, since NextStamp moves
    // stamp_ to 1 before the first one.
    scratch_.assign(nodes_.size(), Scratch{});
    stamp_ = 0;
    worldStamp_[0] = worldStamp_[1] = 0;
    dirty_ = false;
}

// Walks depth first, parent before children and siblings in order, so a parent's index is below
// its children's and later graphics lie on top. An inactive object drops its whole subtree.
void UiDrawOrder::Add(Transform& transform, int parent) {
    const GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    const int index = static_cast<int>(nodes_.size());
    Node node;
    node.transform = &transform;
    node.rect = TypeRecordOf(transform).As<RectTransform>(transform);
    const Canvas* own = object.GetComponent<Canvas>();
    node.canvas = own != nullptr || parent < 0 ? own : nodes_[static_cast<std::size_t>(parent)].canvas;
    const RectMask2D* mask = object.GetComponent<RectMask2D>();
    node.mask = mask != nullptr && mask->isActiveAndEnabled() ? mask : nullptr;
    node.parent = parent;
    if (parent >= 0) {
        const Node& above = nodes_[static_cast<std::size_t>(parent)];
        node.maskAbove = above.mask != nullptr ? parent : above.maskAbove;
    }
    // Comes after the last use of the reference to the parent's node, as growing the vector may
    // move its elements.
    nodes_.push_back(node);
    ForEachComponentOf<Graphic>(object, [&](Graphic& g) {
        if (g.isActiveAndEnabled()) {
            graphics_.push_back(&g);
            graphicNodes_.push_back(index);
        }
        return true;
    });
    ForEachComponentOf<LayoutGroup>(object, [&](LayoutGroup& g) {
        if (g.isActiveAndEnabled()) groups_.push_back(&g);
        return true;
    });
    for (int i = 0; i < transform.childCount(); ++i) Add(transform.GetChild(i), index);
}

// Makes all kept results stale at once without touching them. Rectangles and points must be worked
// out afresh for each query, because moving or resizing an object does not mark the order dirty.
void UiDrawOrder::NextStamp() {
    if (++stamp_ != 0) return;
    // Wrapped: no old stamp may pass for the new one.
    std::fill(scratch_.begin(), scratch_.end(), Scratch{});
    worldStamp_[0] = worldStamp_[1] = 0;
    stamp_ = 1;
}

void UiDrawOrder::EnsureWorldPoint(int space, const Canvas& canvas) {
    if (worldStamp_[space] == stamp_) return;
    // One world point serves all canvases of the same space during a test, made from the first
    // canvas that asks.
    world_[space] = RectTransformUtility::ScreenToWorldPoint(screenPoint_, canvas, screenSize_);
    worldStamp_[space] = stamp_;
}

// Climbs to the root, converts the world point there and brings it down one parent at a time, so
// siblings share the work above them. EnsureWorldPoint must have run for this space first. The two
// spaces are kept apart because a nested canvas can ask its ancestors for the other one.
Vector3 UiDrawOrder::LocalPoint(int n, int space) {
    Scratch& s = scratch_[static_cast<std::size_t>(n)];
    if (s.localStamp[space] == stamp_) return s.local[space];
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    s.local[space] = node.parent < 0 ? node.transform->InverseTransformPoint(world_[space])
                                     : node.transform->FromParentSpace(LocalPoint(node.parent, space));
    s.localStamp[space] = stamp_;
    return s.local[space];
}

Rect UiDrawOrder::RectOf(int n) {
    Scratch& s = scratch_[static_cast<std::size_t>(n)];
    if (s.rectStamp == stamp_) return s.rect;
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    // A plain transform gives its children no rectangle to stretch over.
    Rect rect;
    // A root's object has no node above it, so its parent rectangle comes from the transform
    // itself.
    if (node.rect != nullptr) rect = node.rect->RectIn(node.parent < 0 ? node.rect->parentRect() : RectOf(node.parent));
    s.rect = rect;
    s.rectStamp = stamp_;
    return rect;
}

// RectTransformUtility::RectangleContainsScreenPoint over the carried values.
bool UiDrawOrder::Contains(int n, const RectTransform& rect) {
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    const int space = SpaceOf(*node.canvas);
    EnsureWorldPoint(space, *node.canvas);
    const Vector3 local = LocalPoint(n, space);
    if (!RectOf(n).Contains({local.x, local.y})) return false;
    // Asked last: most rectangles are not under the point.
    const Vector3 scale = rect.lossyScale();
    return scale.x != 0.0f && scale.y != 0.0f;
}

// The verdict covers this mask and those above it, so graphics under the same mask share one
// answer. A mask on a plain transform has no rectangle to test and leaves the decision to the
// chain above.
bool UiDrawOrder::MasksAdmit(int m) {
    if (m < 0) return true;
    Scratch& s = scratch_[static_cast<std::size_t>(m)];
    if (s.maskStamp == stamp_) return s.admits;
    const Node& node = nodes_[static_cast<std::size_t>(m)];
    const bool admits = (node.rect == nullptr || Contains(m, *node.rect)) && MasksAdmit(node.maskAbove);
    s.admits = admits;
    s.maskStamp = stamp_;
    return admits;
}

Graphic* UiDrawOrder::Raycast(Vector2 screenPoint, Vector2 screenSize) {
    NextStamp();
    screenPoint_ = screenPoint;
    screenSize_ = screenSize;
    for (std::size_t i = graphics_.size(); i-- > 0;) {
        Graphic& g = *graphics_[i];
        if (!g.raycastTarget()) continue;
        const int n = graphicNodes_[i];
        const Node& node = nodes_[static_cast<std::size_t>(n)];
        // A graphic on a plain transform throws, as Graphic::rectTransform says.
        const RectTransform& rect = node.rect != nullptr ? *node.rect : g.rectTransform();
        // The rectangle goes first as the cheap test that rejects most graphics, and the masks
        // start at maskAbove, so a mask does not limit a graphic on its own object.
        if (!Contains(n, rect) || !g.RaycastFiltersAdmit(screenPoint, *node.canvas) || !MasksAdmit(node.maskAbove)) {
            continue;
        }
        // A graphic whose canvas groups let rays through does not end the search; the one behind
        // it is tried next.
        if (CanvasGroup::Of(g.gameObject()).blocksRaycasts) return &g;
    }
    return nullptr;
}

std::optional<Rect> UiDrawOrder::BeginClips(const Root& root, const std::function<Vector2(Vector3)>& toScreen) {
    // maskStamp vouches for both a hit test's verdict and a drawing's clip, so each drawing needs
    // its own stamp, and no Raycast may run before its last ClipOfGraphic.
    NextStamp();
    // Has to come before firstNode is read, which is meaningful only when the root added nodes.
    if (root.firstGraphic == root.endGraphic) return std::nullopt;
    return RectMask2D::ClipOf(nodes_[static_cast<std::size_t>(root.firstNode)].transform->gameObject(), toScreen);
}

std::optional<Rect> UiDrawOrder::ClipOfGraphic(int graphic, std::optional<Rect> outer,
                                               const std::function<Vector2(Vector3)>& toScreen) {
    const auto i = static_cast<std::size_t>(graphic);
    // A graphic that is not maskable escapes the outer clip too. The index counts through
    // graphics_ as a whole, not within one root.
    if (!graphics_[i]->maskable()) return std::nullopt;
    return ClipAt(nodes_[static_cast<std::size_t>(graphicNodes_[i])].maskAbove, outer, toScreen);
}

std::optional<Rect> UiDrawOrder::ClipAt(int m, std::optional<Rect> outer,
                                        const std::function<Vector2(Vector3)>& toScreen) {
    // The end of the chain hands back the clip from outside the tree; an empty optional means
    // unclipped, not an empty area.
    if (m < 0) return outer;
    Scratch& s = scratch_[static_cast<std::size_t>(m)];
    if (s.maskStamp == stamp_) return s.clip;
    const Node& node = nodes_[static_cast<std::size_t>(m)];
    std::optional<Rect> clip = ClipAt(node.maskAbove, outer, toScreen);
    if (node.rect != nullptr) {
        const Rect bounds = RectMask2D::ScreenBounds(*node.rect, toScreen);
        // With no clip from above, the mask's own bounds become the clip; otherwise they narrow
        // it.
        clip = clip ? RectMask2D::Narrowed(*clip, bounds) : bounds;
    }
    s.clip = clip;
    s.maskStamp = stamp_;
    return clip;
}

}  // namespace engine
