#pragma once
// Keeps its object on the pixel grid: a position set through it is stored
// as given and the object goes to it truncated (toward zero) to whole
// pixels in x and y, keeping its own z. At creation it snaps the object
// where it stands.

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

namespace DravEngine::Helpers {

class PixelTransform : public engine::Component {
public:
    // The size of one pixel in world units.
    float pixelToUnits = 0.01f;

    // The position last set, unsnapped.
    engine::Vector3 position() const { return _position; }
    void SetPosition(engine::Vector3 position);

protected:
    void Awake() override;

private:
    engine::Vector3 _position;
};

}  // namespace DravEngine::Helpers
