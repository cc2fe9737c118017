#pragma once
// The world seen through an orthographic Camera: its position, size and
// background, mapped onto whatever target is drawn (viewport points times
// the target's size, so a render scale keeps the picture in place).
// Sprites turn with their own objects only: a camera turned about z is not
// followed by the renderer.

#include "engine/camera/Camera.h"
#include "engine/render/RenderView.h"

namespace engine {

class CameraView final : public RenderView {
public:
    explicit CameraView(const Camera& camera) : camera_(camera) {}

    Vector2 WorldToScreen(Vector3 world, Vector2 screenSize) const override {
        const Vector3 v = camera_.WorldToViewportPoint(world);
        return {v.x * screenSize.x, v.y * screenSize.y};
    }
    Vector3 ScreenToWorld(Vector2 screen, Vector2 screenSize) const override {
        Vector3 w = camera_.ViewportToWorldPoint({screen.x / screenSize.x, screen.y / screenSize.y, 0.0f});
        w.z = 0.0f;
        return w;
    }
    float PixelsPerUnit(Vector2 screenSize) const override {
        return screenSize.y / (2.0f * camera_.orthographicSize());
    }
    Color background() const override { return camera_.backgroundColor(); }

private:
    const Camera& camera_;
};

}  // namespace engine
