#pragma once
// Scales a world-space element with the camera: the orthographic size times
// `scalePerCameraUnitSize`, in portrait also times the screen's width over
// height (or a fixed multiplier), in every physics step. It gives the
// camera to `worldCanvas` as its world camera; with `manualScaling` it turns
// itself off when created and never scales.

#include "engine/camera/Camera.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"

namespace DravEngine::GUI {

class GUIScaler : public engine::Component {
public:
    float scalePerCameraUnitSize = 0.01f;
    float portraitScaleMultiplier = 1.0f;
    bool useInverseAspectAsPortraitScaleMultiplier = true;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> worldCanvas;
    bool manualScaling = false;

    void Scale();
    static bool IsLandscape();

protected:
    void Awake() override;
    void FixedUpdate() override { Scale(); }

private:
    void TakeMainCamera();

    float _prevScaleSize = 0.0f;
    [[maybe_unused]] engine::Vector3 _startLocalScale;  // not read
};

}  // namespace DravEngine::GUI
