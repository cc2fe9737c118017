#pragma once
// Spins its scene object every frame: Direction x Speed x frame time degrees,
// in its own space. Scene objects turn only about z, so that axis is the one
// that shows.

#include "engine/math/Vector3.h"
#include "framework/ambit/QuellixBehaviour.h"

namespace Quellix::Ambit {

class RotateIndefinitelyComponent : public QuellixBehaviour {
public:
    float Speed = 500.0f;  // degrees per second
    engine::Vector3 Direction{0.0f, 0.0f, -1.0f};

protected:
    void Update() override;
};

}  // namespace Quellix::Ambit
