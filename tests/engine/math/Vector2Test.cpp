/*
 * Pins the float rules of the two-component vector and spot-checks that its three- and
 * four-component relatives follow them. Two comparisons are in play: the equality operators allow
 * a tiny distance, while Equals is exact. Most expected vectors are checked with Equals, so even a
 * change in the last bit shows. The damping test carries position and velocity from step to step,
 * as a caller would.
 */
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

TEST(Vector2Test, EqualityIsWithinTheSquaredEpsilon) {
    // Vectors are equal when their squared distance is below this product, so its exact float
    // value decides the borderline rows.
    EXPECT_EQ(Vector2::kEpsilon * Vector2::kEpsilon, 9.99999944e-11f);
    struct Case {
        Vector2 a, b;
        bool equal;
    };
    // The last two rows show that the tolerance is absolute. Near 100 the floats are about 7.6e-6
    // apart, so a neighbour still counts as equal, while a difference of 1e-4 squares to 1e-8 and
    // does not.
    const Case cases[] = {
        {{0.0f, 0.0f}, {3e-6f, 0.0f}, true},        {{0.0f, 0.0f}, {7e-6f, 7e-6f}, true},  // 9.8e-11
        {{0.0f, 0.0f}, {1.1e-5f, 0.0f}, false},                                            // 1.21e-10
        {{100.0f, 0.0f}, {100.00001f, 0.0f}, true}, {{1.0f, 2.0f}, {1.0f, 2.0001f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << ", " << c.b.y;
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // The same pair passes the operator in the first row; Equals has no tolerance.
    EXPECT_FALSE(Vector2(0.0f, 0.0f).Equals({3e-6f, 0.0f}));
    // Vector3 and Vector4 share the rule, over their extra components.
    EXPECT_TRUE(Vector3(0.0f, 0.0f, 7e-6f) == Vector3(7e-6f, 0.0f, 0.0f));
    // Only w differs, and its square of 1.21e-10 alone is over the limit.
    EXPECT_FALSE(Vector4(0.0f, 0.0f, 0.0f, 1.1e-5f) == Vector4::zero);
}

TEST(Vector2Test, NormalizingTinyVectorsGivesZero) {
    struct Case {
        Vector2 v, normalized;
    };
    // The length must be greater than 1e-5 for a direction to be kept; at or below that the result
    // is the zero vector, which also avoids dividing by zero. Doubling the length to 2e-5 is
    // enough to give a full unit vector.
    const Case cases[] = {
        {{1e-6f, 0.0f}, {0.0f, 0.0f}}, {{1e-5f, 0.0f}, {0.0f, 0.0f}},  // at the threshold
        {{2e-5f, 0.0f}, {1.0f, 0.0f}}, {{3.0f, -4.0f}, {0.6f, -0.8f}}, {{0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Vector2 n = c.v.normalized();
        EXPECT_FLOAT_EQ(n.x, c.normalized.x) << c.v.x;
        EXPECT_FLOAT_EQ(n.y, c.normalized.y) << c.v.x;
        Vector2 inPlace = c.v;
        inPlace.Normalize();
        // The in-place form and the copying form must agree to the last bit.
        EXPECT_TRUE(inPlace.Equals(n));
    }
    EXPECT_TRUE(Vector3(0.0f, 1e-5f, 0.0f).normalized().Equals(Vector3::zero));
    EXPECT_FLOAT_EQ(Vector3(0.0f, 0.0f, 2.0f).normalized().z, 1.0f);
    EXPECT_TRUE(Vector4(1e-6f, 0.0f, 0.0f, 0.0f).normalized().Equals(Vector4::zero));
}

TEST(Vector2Test, AnglesAreDegreesSignedCounterClockwise) {
    struct Case {
        Vector2 from, to;
        float angle, signedAngle;
    };
    // The sign is that of the cross product x1 * y2 - y1 * x2: right to up gives 1 and +90, up to
    // right gives -1 and -90. Lengths cancel out, so parallel vectors of different size have angle
    // 0.
    const Case cases[] = {
        {Vector2::right, Vector2::up, 90.0f, 90.0f},
        {Vector2::up, Vector2::right, 90.0f, -90.0f},
        {Vector2::up, Vector2::left, 90.0f, 90.0f},
        {Vector2::up, Vector2::down, 180.0f, 180.0f},  // cross 0 counts as positive
        {{1.0f, 0.0f}, {1.0f, 1.0f}, 45.0f, 45.0f},
        {{2.0f, 0.0f}, {5.0f, 0.0f}, 0.0f, 0.0f},
        {Vector2::zero, Vector2::up, 0.0f, 0.0f},
        {{1e-8f, 0.0f}, {0.0f, 1e-8f}, 0.0f, 0.0f},  // below the length threshold
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-4f) << c.to.x << ", " << c.to.y;
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-4f);
    }
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::forward), 90.0f, 1e-4f);
    // In three dimensions the sign needs an axis. Right cross up points forward, so the turn is
    // positive about forward and negative about back.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::forward), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::up, Vector3::back), -90.0f, 1e-4f);
}

TEST(Vector2Test, MovingLerpingAndClamping) {
    EXPECT_TRUE(Vector2::Lerp({0.0f, 0.0f}, {10.0f, -10.0f}, 2.0f).Equals({10.0f, -10.0f}));
    EXPECT_TRUE(Vector2::LerpUnclamped({0.0f, 0.0f}, {10.0f, -10.0f}, 2.0f).Equals({20.0f, -20.0f}));
    // The distance is 5, so a step of 2.5 covers half of it. A step equal to the distance lands
    // exactly on the target, and a negative one goes the same way backwards.
    EXPECT_TRUE(Vector2::MoveTowards({0.0f, 0.0f}, {3.0f, 4.0f}, 2.5f).Equals({1.5f, 2.0f}));
    EXPECT_TRUE(Vector2::MoveTowards({0.0f, 0.0f}, {3.0f, 4.0f}, 5.0f).Equals({3.0f, 4.0f}));
    EXPECT_TRUE(Vector2::MoveTowards({0.0f, 0.0f}, {3.0f, 4.0f}, -5.0f).Equals({-3.0f, -4.0f}));
    EXPECT_TRUE(Vector2::ClampMagnitude({3.0f, 4.0f}, 2.5f).Equals({1.5f, 2.0f}));
    EXPECT_TRUE(Vector2::ClampMagnitude({3.0f, 4.0f}, 6.0f).Equals({3.0f, 4.0f}));
    // Twice the part along the normal is taken away: the dot product is -1, so (1, -1) + 2 * (0,
    // 1) = (1, 1).
    EXPECT_TRUE(Vector2::Reflect({1.0f, -1.0f}, Vector2::up).Equals({1.0f, 1.0f}));
    EXPECT_TRUE(Vector2::Perpendicular(Vector2::right).Equals(Vector2::up));
    EXPECT_TRUE(Vector2::Min({1.0f, 5.0f}, {2.0f, 3.0f}).Equals({1.0f, 3.0f}));
    EXPECT_TRUE(Vector2::Max({1.0f, 5.0f}, {2.0f, 3.0f}).Equals({2.0f, 5.0f}));
    EXPECT_TRUE(Vector2::Scale({2.0f, 3.0f}, {4.0f, -1.0f}).Equals({8.0f, -3.0f}));
    EXPECT_EQ(Vector2::Distance({1.0f, 1.0f}, {4.0f, 5.0f}), 5.0f);
    EXPECT_EQ(Vector2(3.0f, 4.0f).magnitude(), 5.0f);
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero, {0.0f, 3.0f, 4.0f}, 2.5f).Equals({0.0f, 1.5f, 2.0f}));
    EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).Equals(Vector3::forward));
}

TEST(Vector2Test, SmoothDampReachesTheTargetWithoutPassingIt) {
    const Vector2 target{3.0f, -4.0f};
    Vector2 position = Vector2::zero;
    Vector2 velocity = Vector2::zero;
    const float maxSpeed = 2.0f;
    const float dt = 0.02f;
    // 500 steps of 0.02 s are 10 s, well over the 2.5 s that a distance of 5 needs at the top
    // speed of 2.
    for (int step = 0; step < 500; ++step) {
        // The path starts at the origin, so the target also serves as the direction of travel, and
        // what is left to go must not point against it.
        const Vector2 next = Vector2::SmoothDamp(position, target, velocity, 0.3f, maxSpeed, dt);
        // Still on the near side of the target along the way in.
        ASSERT_GE(Vector2::Dot(target - next, target), 0.0f) << step;
        ASSERT_LE(Vector2::Distance(next, position), maxSpeed * dt * 1.0001f) << step;
        position = next;
    }
    EXPECT_TRUE(position == target);
    // A step past the target stops on it with no velocity.
    Vector2 fast{100.0f, 0.0f};
    // At speed 100 a step of 0.1 s would carry it about 10 units with only 0.01 to go. The speed
    // limit of 1000 is too high to interfere, so it is the overshoot check that stops it.
    EXPECT_TRUE(Vector2::SmoothDamp({-0.01f, 0.0f}, Vector2::zero, fast, 0.3f, 1000.0f, 0.1f).Equals(Vector2::zero));
    EXPECT_TRUE(fast.Equals(Vector2::zero));
}

TEST(Vector2Test, ConversionsDropOrZeroTheExtraComponents) {
    // Copy initialisation compiles only while the conversion is implicit; making it explicit would
    // break this and the lines like it below.
    const Vector3 widened = Vector2(1.0f, 2.0f);
    EXPECT_TRUE(widened.Equals({1.0f, 2.0f, 0.0f}));
    const Vector2 narrowed = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(narrowed.Equals({1.0f, 2.0f}));
    const Vector4 v4 = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(v4.Equals({1.0f, 2.0f, 3.0f, 0.0f}));
    const Vector2 fromV4 = Vector4(5.0f, 6.0f, 7.0f, 8.0f);
    EXPECT_TRUE(fromV4.Equals({5.0f, 6.0f}));
    // Evaluated at compile time, so the operators, the constants and Equals must stay constexpr or
    // this file no longer builds.
    static_assert((Vector2::up * 2.0f - Vector2::right).Equals({-1.0f, 2.0f}));
    static_assert((-Vector2::one / 2.0f).Equals({-0.5f, -0.5f}));
}

}  // namespace
}  // namespace engine
