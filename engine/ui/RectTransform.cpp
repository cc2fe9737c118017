/*
 * Turns anchors, pivot, anchored position and size delta into the transform's local position and
 * passes the effect down the tree. The five layout values are the stored state; rectangles are
 * computed from them and the parent's rectangle on demand. Setters store a value and go through
 * Changed, which applies it and marks layout groups, while SetLayoutValues applies without
 * marking. The reverse path, LocalPositionSet, derives the anchored position from a position set
 * on the transform, and applying_ keeps the two directions from feeding each other.
 */
#include "engine/ui/RectTransform.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

// Each axis has its own weight, as the pivot's x and y may differ.
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

// A change made by hand: the groups that place this rectangle, or that
// place children in it, lay out again. Layout groups set values through
// SetLayoutValues, which marks nothing (the group's own size check sees it).
void RectTransform::Changed() {
    Apply();
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    anchorMin_ = anchor;
    Changed();
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
    anchorMax_ = anchor;
    Changed();
}
void RectTransform::SetPivot(Vector2 pivot) {
    pivot_ = pivot;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 position) {
    anchoredPosition_ = position;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 size) {
    sizeDelta_ = size;
    Changed();
}

void RectTransform::SetLayoutValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
    // The comparison is exact and spares a walk through the whole subtree when a layout run gives
    // the same result. The pivot takes no part, since layout leaves it alone.
    if (anchorMin_ == anchorMin && anchorMax_ == anchorMax && anchoredPosition_ == anchoredPosition &&
        sizeDelta_ == sizeDelta) {
        return;
    }
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Apply();
}

// With size delta 100, pivot 0.5 and anchored position 10 on one axis, the offsets are -40 and 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    // The change must be taken before either field is written, because offsetMin() reads both. The
    // position then moves by the share of the change that keeps the opposite corner still: from
    // offsets -40 and 60 at pivot 0.5, a new minimum of -20 gives size delta 80 and position 20,
    // so the maximum stays 60.
    const Vector2 change = offset - offsetMin();
    sizeDelta_ = sizeDelta_ - change;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(change, Vector2::one - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta_ = sizeDelta_ + change;
    // Here the share is the pivot itself, which holds the minimum corner in place.
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(change, pivot_);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = parentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    // The part of the size that the anchors already supply. In a parent 200 wide with anchors 0
    // and 1, a wanted width of 150 stores a size delta of -50. A root has a parent size of 0, so
    // its size delta is the size itself.
    const float span = (i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y) * parentSize;
    if (i == 0) {
        sizeDelta_.x = size - span;
    } else {
        sizeDelta_.y = size - span;
    }
    Changed();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* p = parent();
    // Null both for a root and under a parent with a plain Transform; both are then treated as
    // roots.
    return p != nullptr ? TypeRecordOf(*p).As<RectTransform>(*p) : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    // A root stretches over nothing: its anchors span no size.
    return parent != nullptr ? parent->rect() : Rect();
}

// Each call climbs to the topmost rect transform, so walks over many objects should carry the
// parent rectangle and use RectIn.
Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(Rect parent) const {
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parent.size()) + sizeDelta_;
    // The minimum lies at minus pivot times size, which puts the pivot at the local origin: width
    // 200 with pivot 0.25 runs from -50 to 150.
    return {-Vector2::Scale(pivot_, size), size};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::CopyLayoutFrom(const RectTransform& other) {
    // Fields are written directly so that the subtree is applied once, at the end, not once per
    // value.
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    anchoredPosition_ = other.anchoredPosition_;
    sizeDelta_ = other.sizeDelta_;
    SetLocalRotationZ(other.localRotationZ());
    Changed();
}

Vector2 RectTransform::AnchorReference(Rect p) const {
    // The pivot picks the point between the two anchors. In a parent spanning -100..100 with
    // anchors 0 and 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50.
    return p.min() + Vector2::Scale(p.size(), Lerp(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::ApplyIn(const Rect* parentRect) {
    if (parentRect != nullptr) {
        const Vector2 at = AnchorReference(*parentRect) + anchoredPosition_;
        const Vector3 old = localPosition();
        // An unchanged position is not set again, but the walk below still goes on, as a new size
        // alone can move the children.
        if (old.x != at.x || old.y != at.y) {
            // While this is set, LocalPositionSet returns at once and leaves the anchored position
            // as the source of the move.
            applying_ = true;
            SetLocalPosition({at.x, at.y, old.z});
            applying_ = false;
        }
    }
    const Rect own = RectIn(parentRect != nullptr ? *parentRect : Rect());
    for (int i = 0; i < childCount(); ++i) {
        Transform& child = GetChild(i);
        // A child with a plain Transform ends the walk on its branch.
        if (auto* rect = TypeRecordOf(child).As<RectTransform>(child)) rect->ApplyIn(&own);
    }
}

void RectTransform::LocalPositionSet() {
    if (applying_) return;
    const RectTransform* parent = parentRectTransform();
    // A root has no anchor reference, so its anchored position stays as it was.
    if (parent == nullptr) return;
    const Vector3 at = localPosition();
    // The inverse of the placement in ApplyIn, so a later Apply puts the object back at this same
    // position.
    anchoredPosition_ = Vector2(at.x, at.y) - AnchorReference(parent->rect());
}

void RectTransform::Apply() {
    const RectTransform* parent = parentRectTransform();
    if (parent == nullptr) {
        ApplyIn(nullptr);
    } else {
        const Rect parentRect = parent->rect();
        ApplyIn(&parentRect);
    }
}

RectTransform& RectTransformOf(const Component& component) {
    auto* rect = dynamic_cast<RectTransform*>(&component.transform());
    if (rect == nullptr) {
        throw base::InvalidOperationException(
            "\"" + component.name() +
            "\" has no RectTransform: make UI objects with GameObject::Create<RectTransform>");
    }
    return *rect;
}

}  // namespace engine
