#pragma once
// A UI picture: its sprite stretched over its rectangle (a plain rectangle
// of its colour without one), or part of it, filled from one side or
// around its centre up to the fill amount.

#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace engine {

class Image : public Graphic {
public:
    enum class Type : std::uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    // Horizontal and Vertical fill from the origin side (0: left / bottom,
    // 1: right / top); Radial360 sweeps clockwise from the origin (0 bottom,
    // 1 right, 2 top, 3 left). Radial90 and Radial180 sweep as Radial360.
    enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) {
        sprite_ = sprite;
        SetLayoutDirty();
    }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

    Vector2 preferredSize() const override;

protected:
    void Paint(UiPainter& painter, Color color, Vector2 offset) override;

private:
    void PaintRadial(UiPainter& painter, Color color, Vector2 offset, Rect uv);

    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
};

}  // namespace engine
