#pragma once
// One of the server's collider shapes, for the debug overlay.

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace Vornak::Common::Debug {

enum class ColliderType : uint8_t {
    Undefined = 0,
    OBB = 1,      // a closed polygon through the vertices
    Circle = 2,   // center and radius
    Raycast = 3,  // a segment from vertex 0 to vertex 1
};

struct PhysicsColliderInfo {
    ColliderType type = ColliderType::Undefined;
    std::vector<engine::Vector2> vertices;
    engine::Vector2 center;
    float radius = 0.0f;

    // (1 + 8 per vertex) + 13.
    int32_t GetSizeInBytes() const;

    // Exact equality of every value.
    friend bool operator==(const PhysicsColliderInfo& a, const PhysicsColliderInfo& b);
};

}  // namespace Vornak::Common::Debug
