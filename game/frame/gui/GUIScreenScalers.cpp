/*
 * Each late update takes the smaller of two factors, one per screen side, and hands it with the
 * scaler's own _prevScale to ApplyFactor, which writes the transform only on a change.
 */
#include "game/frame/gui/GUIScreenScalers.h"

#include <algorithm>

#include "engine/application/Screen.h"

namespace DravEngine::GUI {
namespace {

// The one rule of both scalers: a factor from the screen's two sides.
void ApplyFactor(engine::Transform& transform, float f, engine::Vector3& previous) {
    const engine::Vector3 scale(f, f, 1.0f);
    // A screen side of 0 gives f = 0, which is dropped so that the last scale stays.
    if ((scale - previous).sqrMagnitude() < 1e-10f || f == 0.0f) return;
    transform.SetLocalScale(scale);
    previous = scale;
}

float Side(float scale, int screen, int reference) {
    return scale * static_cast<float>(screen) / static_cast<float>(reference);
}

// Casting first keeps the fraction: 1080 / 720 gives 1.5, not 1.
float Ratio(int screen, int reference) { return static_cast<float>(screen) / static_cast<float>(reference); }

}  // namespace

void GUIScreenScaler::LateUpdate() {
    // At 1920x1080 the defaults give min(0.5 * 1920 / 1280, 1080 / 720) = min(0.75, 1.5) = 0.75.
    const float f =
        std::min(Side(minWidthScale, engine::Screen::width(), minWidth), Ratio(engine::Screen::height(), baseHeight));
    ApplyFactor(transform(), f, _prevScale);
}

void GUIScreenWidthScaler::LateUpdate() {
    const float f =
        std::min(Side(minHeightScale, engine::Screen::height(), minHeight), Ratio(engine::Screen::width(), baseWidth));
    ApplyFactor(transform(), f, _prevScale);
}

}  // namespace DravEngine::GUI
