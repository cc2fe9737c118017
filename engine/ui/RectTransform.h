#pragma once
// The layout of a UI object: a rectangle placed by anchors in its parent's
// rectangle. Anchors (0..1 in the parent) give a reference point or, when
// they differ, stretch the rectangle with the parent; the pivot (0..1 in
// the rectangle) is the point that the anchored position places and that
// the object turns and scales about; the size delta is what is added to
// the anchors' span.
//
// It is the object's transform (GameObject::Create<RectTransform>): its
// local position is kept where the anchors give it (in the parent's space,
// z kept), so the transform's point conversions hold for the rectangle; a
// position set through the transform moves the anchored position with it.
// Each change applies to this object and to the rect transforms below it;
// the UI system applies it again when the object is moved to another parent.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"

#include <array>

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis : std::uint8_t { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    // The rectangle's corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);
    // All four at once, applied once (nothing when they are as they were);
    // the layout's own path, which marks no layout group.
    void SetLayoutValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Keeps the anchors and makes the rectangle this wide or tall.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In its own space, relative to the pivot.
    Rect rect() const;
    // The same inside a parent rectangle known already (walks down the tree
    // carry it instead of asking each parent again).
    Rect RectIn(Rect parentRect) const;
    // The rectangle of the parent rect transform; none for a root.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Takes the anchors, pivot, anchored position, size delta and rotation of `other`.
    void CopyLayoutFrom(const RectTransform& other);

    // Puts this object's transform where its layout says, then those below.
    void Apply();

protected:
    void LocalPositionSet() override;

private:
    // Where the anchors and the pivot put the anchored position's origin, in the parent's space.
    Vector2 AnchorReference(Rect parentRect) const;
    // Apply with the parent's rectangle (none: a root, placed by its canvas).
    void ApplyIn(const Rect* parentRect);
    void Changed();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    bool applying_ = false;
};

// The RectTransform of a UI component's object; throws
// base::InvalidOperationException when the object was made with a plain
// Transform.
RectTransform& RectTransformOf(const Component& component);

}  // namespace engine
