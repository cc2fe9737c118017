#pragma once
// An orthographic camera looking along +z from its object's position, turned
// about z with its object. It sees orthographicSize world units from the
// centre to the top edge and orthographicSize × aspect to the side edge,
// between the near and far clip distances.
//
// Screen points are pixels from the bottom-left corner of the screen it
// renders to, with z the distance along the view direction; viewport points
// run 0..1 over the same rectangle. The aspect follows the screen unless set.
//
// Camera::main() is the first enabled camera on an active object tagged
// "MainCamera".

#include "engine/application/ScreenState.h"
#include "engine/camera/Plane.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

#include <array>
#include <optional>
#include <string_view>

namespace engine {

class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    static Camera* main();

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    bool orthographic() const { return true; }

    // Width over height: the one set, else the screen's.
    float aspect() const { return aspect_.value_or(screen_.aspect()); }
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }

    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }

    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }

    // The screen it renders to.
    const ScreenState& screen() const { return screen_; }
    ScreenState& screen() { return screen_; }
    int pixelWidth() const { return screen_.width(); }
    int pixelHeight() const { return screen_.height(); }

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;

    // Left, right, bottom, top, near, far; the normals point inwards.
    std::array<Plane, 6> FrustumPlanes() const;

private:
    struct View {
        Vector3 position, right, up, forward;
        float halfWidth, halfHeight;
    };
    View CurrentView() const;

    float orthographicSize_ = 5.0f;
    std::optional<float> aspect_;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    int cullingMask_ = -1;
    Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    ScreenState screen_;
};

}  // namespace engine
