/*
 * Scrolls by writing the content's anchored position, which is the sole record of how far it has
 * moved; the normalised position is computed from it on each call. Dragging and
 * SetNormalizedPosition both end in MoveContentTo, which clamps the move to the available room and
 * raises the event. With the top-left anchoring that SetContent applies, x runs from -room to 0
 * and y from 0 to room.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    if (content != nullptr) {
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({0.0f, 1.0f});
        content->SetPivot({0.0f, 1.0f});
    }
}

void ScrollRect::SetViewport(RectTransform* viewport) { viewport_ = viewport; }

RectTransform& ScrollRect::View() const {
    RectTransform* view = viewport_.get();
    // The fallback throws when this object has a plain Transform.
    return view != nullptr ? *view : RectTransformOf(*this);
}

Vector2 ScrollRect::Room() const {
    const RectTransform* content = content_.get();
    if (content == nullptr) return {0.0f, 0.0f};
    const Vector2 view = View().rect().size();
    const Vector2 size = content->rect().size();
    // Content smaller than the view gives 0, not a negative range that would break the clamps.
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* content = content_.get();
    if (content == nullptr) return {0.0f, 0.0f};
    const Vector2 room = Room();
    const Vector2 at = content->anchoredPosition();
    // Content moved left (negative x) shows more of its right; moved up (positive y) more of its bottom.
    const float x = room.x > 0.0f ? -at.x / room.x : 0.0f;
    // Content 500 tall in a view of 200 has room 300, so an anchored y of 75 gives 0.75. With no
    // room the result is 1, the top.
    const float y = room.y > 0.0f ? 1.0f - at.y / room.y : 1.0f;
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const Vector2 room = Room();
    const Vector2 p(std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f));
    // The inverse of normalizedPosition: y 0.75 with room 300 gives an anchored y of 75.
    MoveContentTo({-p.x * room.x, (1.0f - p.y) * room.y});
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
    RectTransform* content = content_.get();
    if (content == nullptr) return;
    const Vector2 room = Room();
    const Vector2 clamped(std::clamp(anchored.x, -room.x, 0.0f), std::clamp(anchored.y, 0.0f, room.y));
    // Pushing against an edge ends here, so listeners hear about actual moves.
    if (clamped == content->anchoredPosition()) return;
    content->SetAnchoredPosition(clamped);
    // Raised after the move, so a listener that reads the position gets the new one.
    onValueChanged_(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* content = content_.get();
    if (content == nullptr) return;
    // Screen pixels to the content's parent space.
    const Vector3 scale = View().transform().lossyScale();
    // At a scale of 2, a drag of 10 pixels moves the content 5 units. A zero scale gives no
    // movement on that axis, avoiding a division by zero.
    const Vector2 delta(scale.x != 0.0f ? data.delta.x / scale.x : 0.0f,
                        scale.y != 0.0f ? data.delta.y / scale.y : 0.0f);
    Vector2 at = content->anchoredPosition();
    if (horizontal) at.x += delta.x;
    if (vertical) at.y += delta.y;
    // Overshoot is not stored, so dragging back from an edge moves the content at once.
    MoveContentTo(at);
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

}  // namespace engine
