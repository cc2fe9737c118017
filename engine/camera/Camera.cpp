/*
 * Converts points between world, viewport and screen and builds the frustum planes, working from a
 * View computed afresh on each call, so moves and resizes need no update step. The screen
 * conversions scale the viewport ones by the pixel size.
 */
#include "engine/camera/Camera.h"

#include "engine/object/GameObject.h"

namespace engine {

// Searches the tagged objects on each call, passing over disabled cameras; null when none is left.
Camera* Camera::main() {
    for (GameObject* object : GameObject::FindGameObjectsWithTag(kMainCameraTag)) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

Camera::View Camera::CurrentView() const {
    const Transform& t = transform();
    const float halfHeight = orthographicSize_;
    // Forward is the world's +z whatever the object's rotation; only right and up turn. Size 5
    // with aspect 1.5 gives half sizes 7.5 and 5.
    return {t.position(), t.right(), t.up(), Vector3::forward, halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const View view = CurrentView();
    const Vector3 offset = position - view.position;
    // With a half width of 8, a point 4 units right of the centre gives 4 / 16 + 0.5 = 0.75. The
    // half sizes must not be zero.
    return {Vector3::Dot(offset, view.right) / (2.0f * view.halfWidth) + 0.5f,
            Vector3::Dot(offset, view.up) / (2.0f * view.halfHeight) + 0.5f, Vector3::Dot(offset, view.forward)};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    const View view = CurrentView();
    return view.position + view.right * ((position.x - 0.5f) * 2.0f * view.halfWidth) +
           view.up * ((position.y - 0.5f) * 2.0f * view.halfHeight) + view.forward * position.z;
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    const Vector3 viewport = WorldToViewportPoint(position);
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    // The screen must have a width and height above zero, as both divide here.
    return ViewportToWorldPoint(
        {position.x / static_cast<float>(pixelWidth()), position.y / static_cast<float>(pixelHeight()), position.z});
}

std::array<Plane, 6> Camera::FrustumPlanes() const {
    const View view = CurrentView();
    const Vector3 p = view.position;
    // Each side plane passes through the middle of its edge, and its normal points back at the
    // centre.
    return {Plane(view.right, p - view.right * view.halfWidth), Plane(-view.right, p + view.right * view.halfWidth),
            Plane(view.up, p - view.up * view.halfHeight),      Plane(-view.up, p + view.up * view.halfHeight),
            Plane(view.forward, p + view.forward * near_),      Plane(-view.forward, p + view.forward * far_)};
}

}  // namespace engine
