/*
 * Covers a rectangle stored as a corner plus a size, where the size may be negative. Point and
 * overlap tests treat such inverted rectangles literally unless told to allow them, and the edge
 * setters resize while the centre setter moves. The numbers are small enough to be exact, so the
 * results are compared exactly.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsIncludesTheMinEdgesAndExcludesTheMax) {
    const Rect rect{1.0f, 2.0f, 3.0f, 4.0f};  // x 1..4, y 2..6
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1.0f, 2.0f}, true},  {{2.5f, 4.0f}, true},    {{4.0f, 4.0f}, false},
        {{2.0f, 6.0f}, false}, {{0.999f, 3.0f}, false}, {{3.999f, 5.999f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
        // For a positive size the flag must make no difference.
        EXPECT_EQ(rect.Contains(c.point, true), c.inside);
    }
    // A negative size spans the other way only with allowInverse; then the
    // (higher) min edge is inside and the max edge outside.
    const Rect inverted{4.0f, 6.0f, -3.0f, -4.0f};
    // The corner (4, 6) with size (-3, -4) spans x 1..4 and y 2..6, as above, but the included
    // edges are now the high ones.
    EXPECT_FALSE(inverted.Contains({2.0f, 3.0f}));
    EXPECT_TRUE(inverted.Contains({2.0f, 3.0f}, true));
    EXPECT_TRUE(inverted.Contains({4.0f, 6.0f}, true));
    EXPECT_FALSE(inverted.Contains({1.0f, 2.0f}, true));
}

TEST(RectTest, OverlapsIsOpenAndOrdersInvertedRects) {
    const Rect a{0.0f, 0.0f, 2.0f, 2.0f};
    EXPECT_TRUE(a.Overlaps({1.0f, 1.0f, 2.0f, 2.0f}));
    EXPECT_FALSE(a.Overlaps({2.0f, 0.0f, 1.0f, 1.0f}));  // touching edges
    const Rect inverted{3.0f, 3.0f, -2.0f, -2.0f};       // 1..3 both ways
    // Taken literally, the min edge is 3, already beyond the max edge 2 of a. With the edges
    // swapped into order it spans 1..3 and shares 1..2 with a.
    EXPECT_FALSE(a.Overlaps(inverted));
    EXPECT_TRUE(a.Overlaps(inverted, true));
}

TEST(RectTest, EdgesCentreAndNormalisedPoints) {
    Rect rect = Rect::MinMaxRect(-1.0f, 2.0f, 3.0f, 10.0f);
    EXPECT_EQ(rect, Rect(-1.0f, 2.0f, 4.0f, 8.0f));
    EXPECT_TRUE(rect.center().Equals({1.0f, 6.0f}));
    EXPECT_TRUE(rect.max().Equals({3.0f, 10.0f}));

    rect.SetXMin(0.0f);  // keeps xMax
    // Moving the min edge from -1 to 0 shrinks the width from 4 to 3, so that the max edge stays
    // at 3.
    EXPECT_EQ(rect.xMax(), 3.0f);
    EXPECT_EQ(rect.width, 3.0f);
    rect.SetYMax(4.0f);  // keeps yMin
    EXPECT_EQ(rect.yMin(), 2.0f);
    EXPECT_EQ(rect.height, 2.0f);
    rect.SetCenter({10.0f, 10.0f});
    // The size stays 3 by 2, so the corner goes half of it back from the centre: 10 - 1.5 and 10 -
    // 1.
    EXPECT_EQ(rect, Rect(8.5f, 9.0f, 3.0f, 2.0f));

    const Rect box{10.0f, 20.0f, 100.0f, 50.0f};
    EXPECT_TRUE(Rect::NormalizedToPoint(box, {0.25f, 0.5f}).Equals({35.0f, 45.0f}));
    // The fractions are clamped to 0..1 first, so the point lands on the edges: 10 and 20 + 50 =
    // 70.
    EXPECT_TRUE(Rect::NormalizedToPoint(box, {-1.0f, 2.0f}).Equals({10.0f, 70.0f}));
    EXPECT_TRUE(Rect::PointToNormalized(box, {35.0f, 45.0f}).Equals({0.25f, 0.5f}));
    EXPECT_TRUE(Rect::PointToNormalized(box, {0.0f, 1000.0f}).Equals({0.0f, 1.0f}));
    // Without width or height there is no fraction to compute; the answer is 0 instead of the
    // infinity a division would give.
    EXPECT_TRUE(Rect::PointToNormalized(Rect::zero, {5.0f, 5.0f}).Equals({0.0f, 0.0f}));
}

}  // namespace
}  // namespace engine
