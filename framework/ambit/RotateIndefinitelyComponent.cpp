/*
 * Advances the object's local z angle on each update, scaled by frame time so the speed does not
 * depend on frame rate.
 */
#include "framework/ambit/RotateIndefinitelyComponent.h"

#include "engine/object/Transform.h"
#include "engine/time/Time.h"

namespace Quellix::Ambit {

void RotateIndefinitelyComponent::Update() {
    engine::Transform& t = transform();
    // By default a 0.02 s frame adds -1 * 500 * 0.02 = -10 degrees.
    t.SetLocalRotationZ(t.localRotationZ() + Direction.z * Speed * engine::Time::deltaTime());
}

}  // namespace Quellix::Ambit
