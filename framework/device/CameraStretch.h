#pragma once
// Stretches its object at start to the target camera's view width (the
// orthographic size times the aspect, over the stretch factor) and to
// `Height`; width 1 without a camera.

#include "engine/camera/Camera.h"
#include "engine/object/Ref.h"
#include "framework/ambit/QuellixBehaviour.h"

namespace Quellix {

class CameraStretch : public Ambit::QuellixBehaviour {
public:
    engine::Ref<engine::Camera> _TargetCamera;
    float Height = 1.0f;
    float StrechFactor = 2.5f;

protected:
    void Start() override;
};

}  // namespace Quellix
