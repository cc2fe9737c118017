/*
 * Checks rotations mainly by what they do to vectors, and reads angles back only where the reading
 * is unambiguous. Angles are in degrees and are built with Euler, applied with the product
 * operator and read with eulerAngles. Different angle triples can describe one rotation, so the
 * round trip compares rotated axes rather than the triples.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The tolerance absorbs the rounding of the trigonometry. A failed component is reported without
// stopping the test.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(QuaternionTest, ZRotationTurnsCounterClockwiseAndReadsBackIn0To360) {
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right, Vector3::up);
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, -90.0f) * Vector3::right, Vector3::down);
    // Angles come back in 0 to 360: -30 becomes 330, and 725 loses two full turns and becomes 5.
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, -30.0f).eulerAngles(), {0.0f, 0.0f, 330.0f});
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 725.0f).eulerAngles(), {0.0f, 0.0f, 5.0f});
    ExpectNear(Quaternion::identity.eulerAngles(), Vector3::zero);
    EXPECT_TRUE(Quaternion::Euler(0.0f, 0.0f, 30.0f) * Quaternion::Euler(0.0f, 0.0f, 60.0f) ==
                Quaternion::Euler(0.0f, 0.0f, 90.0f));
    // A turn of 270 degrees ends where one of -90 does, so the angle between the two rotations is
    // the shorter 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0.0f, 0.0f, 270.0f)), 90.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Inverse(Quaternion::Euler(10.0f, 20.0f, 30.0f)) * Quaternion::Euler(10.0f, 20.0f, 30.0f) ==
                Quaternion::identity);
}

TEST(QuaternionTest, EulerAnglesReadBackTheSameRotation) {
    // Applied z, then x, then y; read back angles may differ but rotate alike.
    const Vector3 angles[] = {{10.0f, 20.0f, 30.0f},
                              {-45.0f, 170.0f, 5.0f},
                              {90.0f, 30.0f, 0.0f},
                              {-90.0f, 0.0f, 40.0f},
                              {0.0f, 90.0f, 0.0f}};
    // A rotation is settled by where it sends the three axes, so agreement on these means
    // agreement on other vectors. The rows with x at 90 or -90 need this most, because there y and
    // z turn about the same line and only their combination can be recovered.
    const Vector3 probes[] = {Vector3::right, Vector3::up, Vector3::forward};
    for (const Vector3& a : angles) {
        const Quaternion q = Quaternion::Euler(a);
        const Quaternion back = Quaternion::Euler(q.eulerAngles());
        for (const Vector3& p : probes) {
            ExpectNear(back * p, q * p);
        }
    }
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::up, Vector3::forward);
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::right);
}

}  // namespace
}  // namespace engine
