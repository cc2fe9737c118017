#pragma once
// A polygon of one or more closed paths about the offset; concave outlines
// are allowed. As a solid obstacle each path is a closed chain (contacts on
// its edges; the inside still counts for point and overlap queries); as a
// trigger each path is cut into triangles so that its whole area senses.
// A path with fewer than three distinct points or no area is refused with a
// log line and the collider keeps its previous paths.

#include "engine/physics2d/Collider2D.h"

#include <span>
#include <vector>

namespace engine {

class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();

    int pathCount() const { return static_cast<int>(paths_.size()); }
    // Fewer paths drop the last ones; new ones start empty (and build nothing until set).
    void SetPathCount(int count);
    const std::vector<Vector2>& GetPath(int index) const;
    // Throws base::ArgumentOutOfRangeException for an index outside 0..pathCount.
    // The index pathCount adds a path.
    void SetPath(int index, std::span<const Vector2> points);
    // Replaces all paths at once.
    void SetPaths(const std::vector<std::vector<Vector2>>& paths);
    int GetTotalPointCount() const;

protected:
    void BuildShapes(ShapeSink2D& sink) const override;
    bool EnclosesPoint(Vector2 localPoint) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};

// Triangles of a simple polygon (ear clipping), each counter-clockwise.
std::vector<std::vector<Vector2>> Triangulate(std::span<const Vector2> polygon);

}  // namespace engine
