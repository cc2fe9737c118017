#pragma once
// A view onto content larger than itself: dragging moves the content
// (horizontally, vertically or both), kept so that the view never leaves
// the content. The normalised position is 0..1 on each axis: x 0 shows the
// left edge, y 1 the top edge; values outside are clamped.
// The content is placed by its top-left corner (anchors and pivot (0, 1)).

#include "base/Event.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);
    // None: its own rectangle.
    void SetViewport(RectTransform* viewport);
    bool horizontal = true;
    bool vertical = true;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    base::Event<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    // How far the content can move on each axis (0 when it fits).
    Vector2 Room() const;
    RectTransform& View() const;
    void MoveContentTo(Vector2 anchored);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    base::Event<Vector2> onValueChanged_;
};

}  // namespace engine
