/*
 * Compares collider shapes and gives their encoded size.
 */
#include "protocol/records/PhysicsColliderInfo.h"

#include <algorithm>
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Debug {

bool operator==(const PhysicsColliderInfo& a, const PhysicsColliderInfo& b) {
    const auto same = [](engine::Vector2 u, engine::Vector2 v) { return u.Equals(v); };
    // The four-iterator std::equal also compares the lengths, so shapes with different vertex
    // counts are unequal. Vertex order matters: the same polygon started from another vertex does
    // not match.
    return a.type == b.type && a.radius == b.radius && a.center.Equals(b.center) &&
           std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), same);
}

int32_t PhysicsColliderInfo::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::PhysicsColliderInfoLayout);
}

}  // namespace Vornak::Common::Debug
