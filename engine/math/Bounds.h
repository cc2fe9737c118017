#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The engine's axis-aligned box: a centre and half-extents per axis.
class Bounds {
public:
    constexpr Bounds() = default;
    // size is the full size; the extents are half of it.
    constexpr Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5f) {}

    constexpr Vector3 center() const { return center_; }
    constexpr void SetCenter(Vector3 value) { center_ = value; }
    constexpr Vector3 extents() const { return extents_; }
    constexpr void SetExtents(Vector3 value) { extents_ = value; }
    constexpr Vector3 size() const { return extents_ * 2.0f; }
    constexpr void SetSize(Vector3 value) { extents_ = value * 0.5f; }
    constexpr Vector3 min() const { return center_ - extents_; }
    constexpr void SetMin(Vector3 value) { SetMinMax(value, max()); }
    constexpr Vector3 max() const { return center_ + extents_; }
    constexpr void SetMax(Vector3 value) { SetMinMax(min(), value); }
    constexpr void SetMinMax(Vector3 lo, Vector3 hi) {
        extents_ = (hi - lo) * 0.5f;
        center_ = lo + extents_;
    }

    // Closed box: points on a face are inside.
    bool Contains(Vector3 point) const;
    // Grow to include the point (or the box).
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& bounds);
    // Grow the size by amount on each axis (half of it on each side).
    constexpr void Expand(float amount) {
        amount *= 0.5f;
        extents_ += Vector3(amount, amount, amount);
    }
    constexpr void Expand(Vector3 amount) { extents_ += amount * 0.5f; }
    // Closed test: boxes that touch intersect.
    bool Intersects(const Bounds& bounds) const;
    // The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    // Squared distance from point to the box, 0 inside.
    float SqrDistance(Vector3 point) const;

    // Centre and extents compare as vectors do (approximately).
    friend constexpr bool operator==(const Bounds& lhs, const Bounds& rhs) {
        return lhs.center_ == rhs.center_ && lhs.extents_ == rhs.extents_;
    }
    friend constexpr bool operator!=(const Bounds& lhs, const Bounds& rhs) { return !(lhs == rhs); }

private:
    Vector3 center_;
    Vector3 extents_;
};

}  // namespace engine
