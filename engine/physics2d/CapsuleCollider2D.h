#pragma once
// A capsule filling `size` about the offset: two half circles joined by a
// box, standing along y (Vertical) or lying along x (Horizontal). Where the
// size along the direction is less than across, it is a circle.

#include "engine/physics2d/Collider2D.h"

#include <cstdint>

namespace engine {

enum class CapsuleDirection2D : std::int32_t { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

protected:
    void BuildShapes(ShapeSink2D& sink) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
