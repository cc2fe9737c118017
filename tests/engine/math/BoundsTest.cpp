/*
 * Checks axis-aligned boxes, which are built from a centre and a full size, not from two corners.
 * Points are tested against the box first, then one box is grown step by step and others are
 * tested for overlap. The growing steps share one box, so their order matters.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ContainsIsClosedAndClosestPointClamps) {
    const Bounds box{{0.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 2.0f}};  // x -2..2, y and z -1..1
    struct Case {
        Vector3 point;
        bool inside;
        Vector3 closest;
        float sqrDistance;
    };
    // The fourth point is off by 3 in x and 2 in y, so its squared distance is 9 + 4 = 13.
    const Case cases[] = {
        {{2.0f, 1.0f, -1.0f}, true, {2.0f, 1.0f, -1.0f}, 0.0f},  // a corner
        {{0.5f, 0.0f, 0.0f}, true, {0.5f, 0.0f, 0.0f}, 0.0f},
        {{3.0f, 0.0f, 0.0f}, false, {2.0f, 0.0f, 0.0f}, 1.0f},
        {{-5.0f, 3.0f, 0.0f}, false, {-2.0f, 1.0f, 0.0f}, 13.0f},
        {{0.0f, 0.0f, 1.5f}, false, {0.0f, 0.0f, 1.0f}, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inside) << c.point.x << " " << c.point.y;
        EXPECT_TRUE(box.ClosestPoint(c.point).Equals(c.closest));
        EXPECT_FLOAT_EQ(box.SqrDistance(c.point), c.sqrDistance);
    }
}

TEST(BoundsTest, GrowingAndIntersecting) {
    Bounds box{{1.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    EXPECT_TRUE(box.min().Equals({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(box.max().Equals({2.0f, 2.0f, 0.0f}));

    // x now runs from -2 to 2, so the centre moves to 0, while y and z already held the point.
    box.Encapsulate(Vector3(-2.0f, 1.0f, 0.0f));
    EXPECT_TRUE(box.min().Equals({-2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(box.center().Equals({0.0f, 1.0f, 0.0f}));
    // This box spans 4 to 6 in x and y and 0 to 2 in z, so only the maximum moves.
    box.Encapsulate(Bounds({5.0f, 5.0f, 1.0f}, {2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(box.max().Equals({6.0f, 6.0f, 2.0f}));
    EXPECT_TRUE(box.min().Equals({-2.0f, 0.0f, 0.0f}));

    Bounds unit{Vector3::zero, Vector3::one};
    unit.Expand(1.0f);  // size grows by 1 on each axis
    EXPECT_TRUE(unit.size().Equals({2.0f, 2.0f, 2.0f}));
    unit.Expand(Vector3(2.0f, 0.0f, 0.0f));
    // Extents are half the size, and the size is now 4, 2, 2.
    EXPECT_TRUE(unit.extents().Equals({2.0f, 1.0f, 1.0f}));

    const Bounds a{Vector3::zero, {2.0f, 2.0f, 2.0f}};
    EXPECT_TRUE(a.Intersects(Bounds({2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));  // touching
    EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));
    // Equality allows a tiny difference, here 0.000001 in one size.
    EXPECT_TRUE(a == Bounds(Vector3::zero, {2.0f, 2.0f, 2.000001f}));
}

}  // namespace
}  // namespace engine
