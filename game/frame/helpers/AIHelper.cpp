#include "game/frame/helpers/AIHelper.h"

#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics2d/Collider2D.h"

#include <limits>

namespace Vornak::Helpers {

namespace {

engine::Vector2 Position(const engine::Collider2D& body) {
    const engine::Vector3 position = body.transform().position();
    return {position.x, position.y};
}

}  // namespace

float AIHelper::GetDistanceBetweenCreatureCircles(const engine::Collider2D* creatureBody1,
                                                  const engine::Collider2D* creatureBody2, engine::Vector2& normal) {
    normal = engine::Vector2::zero;
    if (!engine::Object::IsAlive(creatureBody1) || !engine::Object::IsAlive(creatureBody2)) {
        return std::numeric_limits<float>::infinity();
    }
    const engine::Vector2 d = Position(*creatureBody1) - Position(*creatureBody2);
    const float r = d.magnitude();
    if (r > 1e-5f) normal = d / r;
    const float radii = creatureBody1->bounds().extents().x + creatureBody2->bounds().extents().x;
    return r <= radii ? 0.0f : r - radii;
}

float AIHelper::GetDistanceBetweenPoints(engine::Vector2 pointA, engine::Vector2 pointB, engine::Vector2& normal) {
    const engine::Vector2 difference = pointA - pointB;
    const float distance = difference.magnitude();
    normal = distance > 1e-5f ? difference / distance : engine::Vector2::zero;
    return distance;
}

}  // namespace Vornak::Helpers
