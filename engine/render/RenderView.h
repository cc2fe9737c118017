#pragma once
// How the world maps onto the screen for drawing: the seam between the
// renderer and whichever camera looks at the world. Screen points are in
// pixels with the origin at the bottom-left, as the engine's are.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderView {
public:
    virtual ~RenderView() = default;
    virtual Vector2 WorldToScreen(Vector3 world, Vector2 screenSize) const = 0;
    virtual Vector3 ScreenToWorld(Vector2 screen, Vector2 screenSize) const = 0;
    // Screen pixels per world unit (uniform: the view is orthographic).
    virtual float PixelsPerUnit(Vector2 screenSize) const = 0;
    virtual Color background() const = 0;
};

// An orthographic view centred on `position`, `orthographicSize` world
// units from the centre to the top of the screen.
class OrthographicView final : public RenderView {
public:
    Vector2 position;
    float orthographicSize = 5.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    Vector2 WorldToScreen(Vector3 world, Vector2 screenSize) const override {
        const float ppu = PixelsPerUnit(screenSize);
        return {(world.x - position.x) * ppu + screenSize.x * 0.5f, (world.y - position.y) * ppu + screenSize.y * 0.5f};
    }
    Vector3 ScreenToWorld(Vector2 screen, Vector2 screenSize) const override {
        const float ppu = PixelsPerUnit(screenSize);
        return {(screen.x - screenSize.x * 0.5f) / ppu + position.x,
                (screen.y - screenSize.y * 0.5f) / ppu + position.y, 0.0f};
    }
    float PixelsPerUnit(Vector2 screenSize) const override { return screenSize.y / (2.0f * orthographicSize); }
    Color background() const override { return backgroundColor; }
};

}  // namespace engine
