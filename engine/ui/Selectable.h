#pragma once
// The base of the widgets a pointer works (button, toggle, slider, input
// field): interactable or not (also through the canvas groups above), and
// a colour per state (normal, highlighted while a pointer is over it,
// pressed, disabled) given to its target graphic as a tint.

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and every canvas group above.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return target_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    ColorBlock colors;

    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override {}

protected:
    void Awake() override;
    void OnDisable() override;
    // Tints the target for the current state.
    void ApplyState();

    bool down_ = false;

private:
    Ref<Graphic> target_;
    bool interactable_ = true;
    bool inside_ = false;
};

}  // namespace engine
