/*
 * Rounds positions to the pixel grid for display while the exact value stays in _position.
 */
#include "game/frame/engine_helpers/PixelTransform.h"

#include <cmath>

#include "engine/object/GameObject.h"

namespace DravEngine::Helpers {

void PixelTransform::SetPosition(engine::Vector3 position) {
    _position = position;
    const float z = transform().position().z;
    // With pixelToUnits 0.01, an x of 1.237 lands on 1.23 and -1.237 on -1.23. pixelToUnits must
    // not be zero.
    transform().SetPosition({pixelToUnits * std::trunc(position.x / pixelToUnits),
                             pixelToUnits * std::trunc(position.y / pixelToUnits), z});
}

void PixelTransform::Awake() { SetPosition(transform().position()); }

}  // namespace DravEngine::Helpers
