#pragma once
// Scales an element (and moves an optional child) between two settings by
// the screen's aspect ratio, late in each frame: the minimum values at
// `minAspectRatio` or below, the maximum at `maxAspectRatio` or above,
// linearly between. The scale's z becomes 0.

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace DravEngine::GUI {

class GUIConstantHeightScaler : public engine::Component {
public:
    engine::Ref<engine::Transform> childTransform;
    float minAspectRatio = 1.25f;
    float maxAspectRatio = 2.5f;
    engine::Vector2 minScale{1.0f, 1.0f};
    engine::Vector2 maxScale{1.0f, 1.0f};
    engine::Vector2 minPositionDelta;
    engine::Vector2 maxPositionDelta;

protected:
    void LateUpdate() override;

private:
    engine::Vector2 _prevScale;
    engine::Vector2 _prevPositionDelta;
};

}  // namespace DravEngine::GUI
