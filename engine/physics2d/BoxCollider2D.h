#pragma once
// A box of `size` about the offset, turned and scaled with its object. A
// size that is not above zero on both axes is refused with a log line.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void BuildShapes(ShapeSink2D& sink) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
