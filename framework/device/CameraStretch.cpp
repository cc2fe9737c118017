/*
 * Scales its object once at start; orthographic size 5, aspect 2 and factor 2.5 give a width of 4.
 */
#include "framework/device/CameraStretch.h"

#include "engine/object/Transform.h"

namespace Quellix {

void CameraStretch::Start() {
    const engine::Camera* const camera = _TargetCamera.get();
    const float width = camera != nullptr ? camera->orthographicSize() * camera->aspect() / StrechFactor : 1.0f;
    transform().SetLocalScale({width, Height, 1.0f});
}

}  // namespace Quellix
