/*
 * Computes one factor for x and y from the camera's orthographic size and the screen's
 * orientation, and writes it only when it differs from the last one written.
 */
#include "game/frame/gui/GUIScaler.h"

#include "engine/application/Screen.h"
#include "engine/math/Mathf.h"
#include "game/frame/engine_helpers/ScreenOrientationHelper.h"

namespace DravEngine::GUI {

bool GUIScaler::IsLandscape() { return Helpers::ScreenOrientationHelper::IsLandscape(); }

void GUIScaler::TakeMainCamera() {
    camera = engine::Camera::main();
    if (engine::Canvas* canvas = worldCanvas.get()) canvas->SetWorldCamera(camera.get());
}

void GUIScaler::Awake() {
    if (!camera) TakeMainCamera();
    // Scale does not look at manualScaling, so direct calls to it still scale.
    if (manualScaling) SetEnabled(false);
}

void GUIScaler::Scale() {
    // A call that has to look up the camera does not scale; that waits for the next call.
    if (!camera) {
        TakeMainCamera();
        return;
    }
    float m = 1.0f;
    if (!IsLandscape()) {
        m = useInverseAspectAsPortraitScaleMultiplier
                ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                : portraitScaleMultiplier;
    }
    // In portrait at 720x1280 with orthographic size 5, the defaults give 0.5625 * 0.01 * 5 =
    // 0.028125.
    m = m * scalePerCameraUnitSize * camera->orthographicSize();
    if (engine::Mathf::Approximately(m, _prevScaleSize)) return;
    transform().SetLocalScale({m, m, 1.0f});
    _prevScaleSize = m;
}

}  // namespace DravEngine::GUI
