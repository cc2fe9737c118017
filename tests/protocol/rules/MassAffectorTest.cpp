/*
 * Checks how a mass becomes a scale vector and a camera size. The mass is rounded down to a step,
 * bounded, divided by the maximum mass and raised to the power 0.25. The resulting factor
 * multiplies the maximum scale and blends between the two camera sizes.
 */
#include <gtest/gtest.h>

#include "protocol/rules/MassAffector.h"

namespace {

using engine::Vector2;
using Vornak::Common::Miscellaneous::MassAffector;

struct Result {
    Vector2 scale;
    float cameraSize;
};

Result Affect(int32_t mass, Vector2 minScale = {0.3f, 0.3f}) {
    Result r;
    MassAffector::AffectParams(mass, 100, 200, 10000, minScale, {2.0f, 4.0f}, 10.0f, 30.0f, r.scale, r.cameraSize);
    return r;
}

TEST(MassAffectorTest, MassIsRoundedDownToTheStepBeforeScaling) {
    const Result r = Affect(1050);  // scales as 1000: t = 0.1^0.25
    const float t = 0.56234133f;
    EXPECT_FLOAT_EQ(r.scale.x, 2.0f * t);
    EXPECT_FLOAT_EQ(r.scale.y, 4.0f * t);
    EXPECT_FLOAT_EQ(r.cameraSize, 10.0f + 20.0f * t);
    // 1099 also rounds down to 1000, so the results match exactly.
    const Result same = Affect(1099);
    EXPECT_EQ(same.scale.x, r.scale.x);
    EXPECT_EQ(same.cameraSize, r.cameraSize);
}

TEST(MassAffectorTest, MassIsBoundedByMinAndMaxMass) {
    const Result light = Affect(0);
    const Result atMin = Affect(200);
    EXPECT_EQ(light.scale.x, atMin.scale.x);
    EXPECT_FLOAT_EQ(light.scale.x, 2.0f * 0.37606031f);  // (200 / 10000)^0.25

    const Result heavy = Affect(50000);
    EXPECT_EQ(heavy.scale.x, 2.0f);
    EXPECT_EQ(heavy.scale.y, 4.0f);
    EXPECT_EQ(heavy.cameraSize, 30.0f);
}

TEST(MassAffectorTest, MinScaleNeverEntersTheResult) {
    EXPECT_EQ(Affect(3000, {0.0f, 0.0f}).scale.x, Affect(3000, {9.0f, 9.0f}).scale.x);
}

TEST(MassAffectorTest, AZeroStepRoundsEveryMassToZero) {
    Vector2 scale;
    float t = -1.0f;
    // Rounding comes before the lower bound: 5000 becomes 0, then 200, giving 0.02^0.25. With a
    // minimum of 0, as in the second call, nothing lifts the mass and the factor is 0.
    MassAffector::AffectParamsInternal(5000, 0, 200, 10000, {}, {1.0f, 1.0f}, scale, t);
    EXPECT_FLOAT_EQ(t, 0.37606031f);  // scaled as minMass
    MassAffector::AffectParamsInternal(0, 0, 0, 10000, {}, {1.0f, 1.0f}, scale, t);
    EXPECT_EQ(t, 0.0f);
}

}  // namespace
