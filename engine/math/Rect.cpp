/*
 * Extends the inline rectangle tests to negative sizes and maps points to and from normalised
 * coordinates. With allowInverse, Contains picks its bounds by the sign of the size, while
 * Overlaps reorders copies of both rectangles first.
 */
#include "engine/math/Rect.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// The same rectangle with a non-negative size.
Rect OrderMinMax(Rect rect) {
    // Swaps the edges: x 5 with width -3 has edges 5 and 2, and becomes x 2 with width 3. SetXMin
    // overwrites x, so the old edge is saved first.
    if (rect.xMin() > rect.xMax()) {
        const float temp = rect.xMin();
        rect.SetXMin(rect.xMax());
        rect.SetXMax(temp);
    }
    if (rect.yMin() > rect.yMax()) {
        const float temp = rect.yMin();
        rect.SetYMin(rect.yMax());
        rect.SetYMax(temp);
    }
    return rect;
}
}  // namespace

bool Rect::Contains(Vector2 point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    // The xMin edge stays the inclusive one even when it is the higher: x 5 with width -3 accepts
    // 2 < point.x <= 5. A zero width accepts nothing.
    const bool xAxis = (width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                       (width >= 0.0f && point.x >= xMin() && point.x < xMax());
    const bool yAxis = (height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                       (height >= 0.0f && point.y >= yMin() && point.y < yMax());
    return xAxis && yAxis;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& rectangle, Vector2 normalizedRectCoordinates) {
    return {Mathf::Lerp(rectangle.x, rectangle.xMax(), normalizedRectCoordinates.x),
            Mathf::Lerp(rectangle.y, rectangle.yMax(), normalizedRectCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rectangle, Vector2 point) {
    return {Mathf::InverseLerp(rectangle.x, rectangle.xMax(), point.x),
            Mathf::InverseLerp(rectangle.y, rectangle.yMax(), point.y)};
}

}  // namespace engine
