/*
 * Keeps the outline as closed paths in local space, without the offset, and turns them into
 * physics shapes on demand. The setters check new points first, then replace the stored paths and
 * call Rebuild, so refused input leaves the old shape in place. BuildShapes adds the offset and
 * emits loops for solid colliders or triangles for triggers, while EnclosesPoint subtracts it from
 * the query point instead.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include "base/Exceptions.h"
#include "engine/physics2d/ShapeChecks2D.h"

#include <algorithm>

namespace engine {
namespace {

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line; (0,0), (1,0),
// (0,1) gives 1, twice the triangle's area.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D() {
    paths_.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

void PolygonCollider2D::SetPathCount(int count) {
    paths_.resize(static_cast<std::size_t>(std::max(count, 0)));
    Rebuild();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) throw base::ArgumentOutOfRangeException("index");
    return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index < 0 || index > pathCount()) throw base::ArgumentOutOfRangeException("index");
    // Checked before the list grows, so a refused new path leaves no empty entry behind.
    if (!CheckPath(points, index, *this)) return;
    if (index == pathCount()) paths_.emplace_back();
    paths_[static_cast<std::size_t>(index)].assign(points.begin(), points.end());
    Rebuild();
}

void PolygonCollider2D::SetPaths(const std::vector<std::vector<Vector2>>& paths) {
    // Every path is checked before the first is replaced, so one bad path keeps the whole old set.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!CheckPath(paths[i], static_cast<int>(i), *this)) return;
    }
    paths_ = paths;
    Rebuild();
}

int PolygonCollider2D::GetTotalPointCount() const {
    int total = 0;
    for (const auto& path : paths_) total += static_cast<int>(path.size());
    return total;
}

void PolygonCollider2D::BuildShapes(ShapeSink2D& sink) const {
    for (const auto& path : paths_) {
        // Paths added by SetPathCount are still empty here and have no outline to build.
        if (path.size() < 3) continue;
        std::vector<Vector2> points(path.size());
        std::transform(path.begin(), path.end(), points.begin(), [this](Vector2 p) { return p + offset(); });
        if (!isTrigger()) {
            sink.AddLoop(points);
            continue;
        }
        for (const auto& triangle : Triangulate(points)) sink.AddConvex(triangle);
    }
}

bool PolygonCollider2D::EnclosesPoint(Vector2 localPoint) const {
    const Vector2 p = localPoint - offset();
    // One enclosing path is enough, so a path drawn inside another does not cut a hole.
    return std::any_of(paths_.begin(), paths_.end(), [p](const auto& path) { return PathContains(path, p); });
}

std::vector<std::vector<Vector2>> Triangulate(std::span<const Vector2> polygon) {
    std::vector<Vector2> ring = WeldPoints(polygon);
    // The corner and inside tests below rely on counter-clockwise order, so a clockwise ring is
    // turned round first.
    if (TwiceSignedArea(ring) < 0.0f) std::reverse(ring.begin(), ring.end());
    std::vector<std::vector<Vector2>> triangles;
    // Each pass clips one ear; a ring left without an ear (bad outline) ends it.
    while (ring.size() >= 3) {
        const std::size_t n = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const Vector2 a = ring[(i + n - 1) % n];
            const Vector2 b = ring[i];
            const Vector2 c = ring[(i + 1) % n];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                // A point on the candidate's edge blocks it too.
                empty = !InTriangle(ring[j], a, b, c);
            }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            // The ring now has one point fewer than n, so the scan must stop and restart; a square
            // gives one triangle here and its second on the next pass.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Without this the loop would never end; triangles already cut are still returned.
        if (!clipped) break;
    }
    return triangles;
}

}  // namespace engine
