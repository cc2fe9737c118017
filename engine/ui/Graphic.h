#pragma once
// The base of the UI elements that draw (images, texts): colour, whether
// pointers can hit them, and how their drawn colour comes about: colour
// times the state tint of a selectable times the alpha of the canvas
// groups above. Shadow and Outline effects on the same object draw
// offset copies underneath.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"

namespace engine {

class Canvas;
class RectTransform;
class UiPainter;
class UiSystem;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The alpha of the colour alone (what an alpha tween drives).
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    // Clipped by the rectangle masks above it (RectMask2D) when drawn.
    bool maskable() const { return maskable_; }
    void SetMaskable(bool maskable) { maskable_ = maskable; }
    // Set by a selectable for its state.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

    RectTransform& rectTransform() const;
    // The nearest canvas above (or at) this object; none outside a canvas.
    Canvas* canvas() const;

    // Its size when it decides it (an image: its sprite's; a text: its lines').
    virtual Vector2 preferredSize() const { return {0.0f, 0.0f}; }

    // Whether a screen point hits it: inside its rectangle, and accepted by
    // its object's raycast filters.
    bool HitsScreenPoint(Vector2 screenPoint, Vector2 screenSize) const;
    // Whether the enabled raycast filters of its object take the point
    // (`canvas`: its canvas, whose root's event camera they are asked with).
    bool RaycastFiltersAdmit(Vector2 screenPoint, const Canvas& canvas) const;

    // Draws the effects, then itself.
    void Render(UiPainter& painter, float groupAlpha);

protected:
    // Its preferred size may have changed: the groups it sits in lay out again.
    void SetLayoutDirty() const;
    void BindServices(Engine& engine) override;
    // It joins or leaves the UI's draw order too.
    void OnEnable() override;
    void OnDisable() override;

    // Draws its geometry moved by `offset` (in its own space) in `color`.
    virtual void Paint(UiPainter& painter, Color color, Vector2 offset) = 0;

private:
    UiSystem* ui_ = nullptr;
    Color color_ = Color::white;
    Color stateTint_ = Color::white;
    bool raycastTarget_ = true;
    bool maskable_ = true;
};

}  // namespace engine
