#pragma once
// A circle about the offset; the radius is scaled by the larger of the
// object's x and y scale. A radius that is not above zero (or not finite)
// is refused with a log line and keeps the previous one.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeSink2D& sink) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
