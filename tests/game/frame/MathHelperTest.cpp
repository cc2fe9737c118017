/*
 * Checks the helpers for angles, integer blending, clamping, random angles, text and distances,
 * mostly by running a table of cases through one function. Many expectations stream the inputs so
 * that a failure names its row. Two classes called MathHelper take part, and the blend test runs
 * both on the same rows to pin where they differ. The random-angle test seeds its generator first;
 * the others work from fixed inputs alone.
 */
#include "game/frame/engine_helpers/MathHelper.h"
#include "game/frame/extensions/IntExtension.h"
#include "game/frame/extensions/StringExtension.h"
#include "game/frame/helpers/AIHelper.h"
#include "game/frame/helpers/MathHelper.h"
#include "game/frame/helpers/ReliableRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::Vector2;
using Vornak::Helpers::MathHelper;

TEST(MathHelperTest, AnglesAndDirectionsInTheEngineConvention) {
    struct Case {
        float degrees;
        Vector2 direction;
    };
    // 0 up, counter-clockwise positive; straight down reads back as +180.
    const Case cases[] = {
        {0.0f, {0.0f, 1.0f}},
        {90.0f, {-1.0f, 0.0f}},
        {-90.0f, {1.0f, 0.0f}},
        {180.0f, {0.0f, -1.0f}},
        {45.0f, {-std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const Case& c : cases) {
        const Vector2 direction = MathHelper::AngleDegToAmbitDirection(c.degrees);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-6f) << c.degrees;
        EXPECT_NEAR(direction.y, c.direction.y, 1e-6f) << c.degrees;
        // The way back gets a vector of length 3, so the angle must not depend on the input being
        // normalised.
        EXPECT_NEAR(MathHelper::DirectionToAmbitAngle(c.direction * 3.0f), c.degrees, 1e-3f) << c.degrees;
    }
    // A zero vector has no direction; the answer must be exactly 0 and not NaN.
    EXPECT_EQ(MathHelper::DirectionToAmbitAngle(Vector2(0.0f, 0.0f)), 0.0f);
}

TEST(MathHelperTest, SmoothRotationSpeedSlowsNearTheTarget) {
    struct Case {
        float max, delta, smooth, speed;
    };
    // The rows fit max * delta / (90 * smooth), limited to max either way: 9 degrees at 0.5 gives
    // 200 * 9 / 45 = 40, and 180 at 1 is capped at 200. With smooth at 0 or below the speed is
    // full, and a delta of 0 then counts as positive.
    const Case cases[] = {
        {200, -45, 1, -100}, {200, -45, 0, -200}, {200, 0, 1, 0},     {200, 0, 0, 200},
        {200, 45, -1, 200},  {200, 180, 1, 200},  {200, 9, 0.5f, 40},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathHelper::SmoothRotationSpeedDeg(c.max, c.delta, c.smooth), c.speed)
            << c.delta << " smooth " << c.smooth;
    }
}

TEST(MathHelperTest, IntegerBlendsTruncateTheShareOfTheWay) {
    struct Case {
        int a, b;
        float t;
        int clamped, unclamped;
    };
    // The share is truncated towards zero before it is added to a: from 103 to 100 at 0.5 it is
    // -1.5, cut to -1, giving 102. Truncating the sum would give 101. Values of t outside 0 to 1
    // separate the two versions: 1.5 stops at 10 in one and reaches 15 in the other.
    const Case cases[] = {
        {0, 10, 1.5f, 10, 15},      {0, 10, 0.35f, 3, 3},   {100, 103, 0.5f, 101, 101},
        {103, 100, 0.5f, 102, 102}, {10, 0, -0.5f, 10, 15}, {-5, 5, 0.25f, -3, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::IntLerp(c.a, c.b, c.t), c.clamped) << c.a << ".." << c.b << " at " << c.t;
        EXPECT_EQ(DravEngine::Helpers::MathHelper::IntLerp(c.a, c.b, c.t), c.unclamped)
            << c.a << ".." << c.b << " at " << c.t;
    }
}

TEST(MathHelperTest, SmallNumericHelpers) {
    const std::vector<double> values{3.5, -2.0, 7.0};
    EXPECT_EQ(MathHelper::Min(values), -2.0);
    // Infinity is the neutral start for a minimum, so an empty list yields it without an error.
    EXPECT_EQ(MathHelper::Min({}), std::numeric_limits<double>::infinity());
    EXPECT_EQ(MathHelper::Clamp(-1, 0, 5), 0);
    EXPECT_EQ(MathHelper::Clamp(9, 0, 5), 5);
    EXPECT_EQ(MathHelper::Clamp(3, 0, 5), 3);
    // An inverted range answers min below it and max above it.
    EXPECT_EQ(MathHelper::Clamp(3, 5, 0), 5);

    // The centre is that of the circle through the points, not their average: (3, 2) lies 2 away
    // from all three.
    const Vector2 centre = MathHelper::GetCenterOfPoints({1, 2}, {3, 0}, {5, 2});
    EXPECT_NEAR(centre.x, 3.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 2.0f, 1e-5f);
    // Points on one line have no such circle, and callers get a non-finite coordinate.
    EXPECT_FALSE(std::isfinite(MathHelper::GetCenterOfPoints({0, 0}, {1, 1}, {2, 2}).x));
}

TEST(MathHelperTest, RandomAnglesAreWholeDegreesUpTo360) {
    // The fixed seed makes the run repeatable. If the 361 values are equally likely, 5000 draws
    // hit 360 about 14 times, enough to show that the upper end is included.
    Vornak::Helpers::ReliableRandom::Seed(11);
    bool saw360 = false;
    for (int i = 0; i < 5000; ++i) {
        const float angle = MathHelper::GetRandomDegAngle();
        ASSERT_EQ(angle, std::floor(angle));
        ASSERT_GE(angle, 0.0f);
        ASSERT_LE(angle, 360.0f);
        saw360 = saw360 || angle == 360.0f;
    }
    EXPECT_TRUE(saw360);
}

TEST(TextHelpersTest, NumbersGroupedWithSpaces) {
    struct Case {
        int number;
        const char* text;
    };
    // The smallest int is a row of its own because its negation does not fit an int.
    const Case cases[] = {
        {0, "0"},          {999, "999"},
        {1000, "1 000"},   {1234567, "1 234 567"},
        {-1234, "-1 234"}, {std::numeric_limits<int>::min(), "-2 147 483 648"},
    };
    for (const Case& c : cases) EXPECT_EQ(DravEngine::Extensions::IntExtension::FormatWithSpaces(c.number), c.text);
}

TEST(TextHelpersTest, MarkupTagsAreRemoved) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // A tag runs from the first '<' to the next '>', so "<<b>" goes as one piece and leaves the
    // two spaces around it. A '<' with no '>' after it stays, as does a lone '>'.
    const Case cases[] = {
        {"Bite <color=#FF0000>hard</color> now", "Bite hard now"},
        {"<b><i>x</i></b>", "x"},
        {"a < b", "a < b"},
        {"a <<b> c", "a  c"},
        {"no tags", "no tags"},
        {"<>", ""},
        {"x > y <z", "x > y <z"},
    };
    for (const Case& c : cases) EXPECT_EQ(DravEngine::Extensions::StringExtension::RemoveAllTags(c.text), c.plain);
}

}  // namespace

namespace {

TEST(AIHelperTest, DistanceBetweenPointsWithTheNormalFromBToA) {
    struct Case {
        Vector2 a, b;
        float distance;
        Vector2 normal;
    };
    const Case cases[] = {
        {{3, 4}, {0, 0}, 5.0f, {0.6f, 0.8f}},
        {{0, 0}, {0, 2}, 2.0f, {0.0f, -1.0f}},
        {{1, 1}, {1, 1}, 0.0f, {0.0f, 0.0f}},
        {{1, 1}, {1.000001f, 1}, 0.000001f, {0.0f, 0.0f}},  // within 10^-5: no direction
    };
    for (const Case& c : cases) {
        // The start value of 9 shows that the function writes the normal even when it has no
        // direction to give.
        Vector2 normal(9.0f, 9.0f);
        EXPECT_NEAR(Vornak::Helpers::AIHelper::GetDistanceBetweenPoints(c.a, c.b, normal), c.distance, 1e-6f);
        EXPECT_NEAR(normal.x, c.normal.x, 1e-6f);
        EXPECT_NEAR(normal.y, c.normal.y, 1e-6f);
    }
}

}  // namespace
