/*
 * Turns the screen's aspect ratio into a factor from 0 to 1 that blends both the scale and the
 * child's offset, and writes the transforms only when either result has moved.
 */
#include "game/frame/gui/GUIConstantHeightScaler.h"

#include "engine/application/Screen.h"
#include "engine/math/Mathf.h"

namespace DravEngine::GUI {

void GUIConstantHeightScaler::LateUpdate() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width == 0 || height == 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // With the default limits of 1.25 and 2.5, a 1920x1080 screen gives (1.778 - 1.25) / 1.25,
    // about 0.42.
    const float t = engine::Mathf::Clamp01((aspect - minAspectRatio) / (maxAspectRatio - minAspectRatio));
    const engine::Vector2 scale = minScale + (maxScale - minScale) * t;
    const engine::Vector2 positionDelta = minPositionDelta + (maxPositionDelta - minPositionDelta) * t;
    if ((scale - _prevScale).sqrMagnitude() < 1e-10f && (positionDelta - _prevPositionDelta).sqrMagnitude() < 1e-10f) {
        return;
    }
    transform().SetLocalScale({scale.x, scale.y, 0.0f});
    if (engine::Transform* child = childTransform.get())
        child->SetLocalPosition({positionDelta.x, positionDelta.y, 0.0f});
    _prevScale = scale;
    _prevPositionDelta = positionDelta;
}

}  // namespace DravEngine::GUI
