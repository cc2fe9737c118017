#pragma once
// Scale an element to the screen, late in each frame, with one factor f on
// x and y (z 1), kept while it does not change and never 0:
//  - GUIScreenScaler: f = min(minWidthScale × width / minWidth, height / baseHeight);
//  - GUIScreenWidthScaler: f = min(minHeightScale × height / minHeight, width / baseWidth).
// Screen sizes are pixels.

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

namespace DravEngine::GUI {

class GUIScreenScaler : public engine::Component {
public:
    std::int32_t baseHeight = 720;
    std::int32_t minWidth = 1280;
    float minWidthScale = 0.5f;

protected:
    void LateUpdate() override;

private:
    engine::Vector3 _prevScale;
};

class GUIScreenWidthScaler : public engine::Component {
public:
    std::int32_t baseWidth = 1280;
    std::int32_t minHeight = 720;
    float minHeightScale = 0.5f;

protected:
    void LateUpdate() override;

private:
    engine::Vector3 _prevScale;
};

}  // namespace DravEngine::GUI
