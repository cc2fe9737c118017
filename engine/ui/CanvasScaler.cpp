/*
 * Works out a canvas scale factor from the screen size, falling back to 1 where a logarithm would
 * be undefined.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::FactorFor(Vector2 screenSize) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float t = std::clamp(match_, 0.0f, 1.0f);
    const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    // A 1600 x 600 screen against 800 x 600 gives logs 1 and 0; a match of 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

}  // namespace engine
