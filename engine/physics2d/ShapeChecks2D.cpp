/*
 * These functions vet collider and body numbers: each check returns true when the value is usable,
 * or logs an error against the given object and returns false. CheckPath first looks for
 * non-finite points, then runs the outline through WeldPoints and measures what is left with
 * TwiceSignedArea. PathContains is a separate even-odd test that neither welds nor validates its
 * input.
 */
#include "engine/physics2d/ShapeChecks2D.h"

#include "engine/log/Debug.h"

#include <box2d/b2_common.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float kWeldDistance = b2_linearSlop;

}  // namespace

bool CheckRadius(float radius, const Object& context) {
    if (std::isfinite(radius) && radius > 0.0f) return true;
    Debug::LogError("Collider radius must be positive and finite; refused " + std::to_string(radius) + ".", &context);
    return false;
}

bool CheckExtent(Vector2 size, const Object& context) {
    if (std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f) return true;
    Debug::LogError("Collider size must be positive and finite; refused (" + std::to_string(size.x) + ", " +
                        std::to_string(size.y) + ").",
                    &context);
    return false;
}

bool CheckFinite(Vector2 value, const char* what, const Object& context) {
    if (std::isfinite(value.x) && std::isfinite(value.y)) return true;
    Debug::LogError(std::string("Rigidbody2D ") + what + " must be finite; refused.", &context);
    return false;
}

bool CheckFinite(float value, const char* what, const Object& context) {
    if (std::isfinite(value)) return true;
    Debug::LogError(std::string("Rigidbody2D ") + what + " must be finite; refused.", &context);
    return false;
}

bool CheckPath(std::span<const Vector2> points, int path, const Object& context) {
    for (const Vector2 p : points) {
        // This must come before welding: a comparison with NaN is false, so WeldPoints could drop
        // such a point as if it were a duplicate.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Debug::LogError("Polygon path " + std::to_string(path) + " has a point that is not finite; refused.",
                            &context);
            return false;
        }
    }
    const std::vector<Vector2> welded = WeldPoints(points);
    // Area is tested as well as count, because (0,0), (1,0), (2,0) are three distinct points on a
    // line and sum to 0. The absolute value lets either winding pass.
    if (welded.size() < 3 || std::abs(TwiceSignedArea(welded)) <= kWeldDistance * kWeldDistance) {
        Debug::LogError(
            "Polygon path " + std::to_string(path) + " needs at least three distinct points around an area; refused.",
            &context);
        return false;
    }
    return true;
}

// Shoelace sum over each edge, with the modulo closing the last point to the first. The unit
// square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2; reversed it gives -2, and no points
// give 0.
float TwiceSignedArea(std::span<const Vector2> points) {
    float area = 0.0f;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<Vector2> WeldPoints(std::span<const Vector2> points) {
    std::vector<Vector2> kept;
    kept.reserve(points.size());
    for (const Vector2 p : points) {
        // The comparison is with the last kept point, not the last input point, so a run of tiny
        // steps still yields a point once it has drifted far enough.
        if (kept.empty() || (p - kept.back()).sqrMagnitude() > kWeldDistance * kWeldDistance) kept.push_back(p);
    }
    // Several trailing points may sit near the first, hence a loop; the size test leaves one point
    // when all coincide.
    while (kept.size() > 1 && (kept.back() - kept.front()).sqrMagnitude() <= kWeldDistance * kWeldDistance) {
        kept.pop_back();
    }
    return kept;
}

bool PathContains(std::span<const Vector2> points, Vector2 point) {
    bool inside = false;
    for (std::size_t i = 0, n = points.size(), j = n - 1; i < n; j = i++) {
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        // An edge counts if it straddles the point's height and crosses to the right of it. The
        // strict comparison on both ends counts a shared vertex once and skips horizontal edges,
        // so the divisor is never zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace engine
