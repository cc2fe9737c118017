/*
 * Checks the Mathf helpers against fixed numbers, mostly as tables of inputs and expected results
 * walked by a loop. Where the result must match to the last bit the comparison is exact; where
 * rounding may differ it allows a few units in the last place or a stated tolerance. The calls are
 * stateless apart from the damping ones, which read and rewrite a velocity that the caller keeps
 * from step to step. Those tests therefore simulate many steps and check each one as well as the
 * end state.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "base/Exceptions.h"

namespace engine {
namespace {

// Serves both as the expected result of conversions that do not fit an int and as the one int
// whose absolute value does not fit either.
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(MathfTest, ConstantsAreTheEnginesFloats) {
    // This is the smallest positive denormal float, not the gap above 1 that std::numeric_limits
    // calls epsilon.
    EXPECT_EQ(Mathf::Epsilon, 1.401298464e-45f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::Deg2Rad, 0.0174532924f);
    EXPECT_EQ(Mathf::PI, static_cast<float>(std::numbers::pi));
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceWithDenormalFloor) {
    const float eps = Mathf::Epsilon;
    struct Case {
        float a, b;
        bool expected;
    };
    // The gap must be strictly below the larger of 1e-6 times the bigger magnitude and 8 *
    // Epsilon. At 1e6 a gap of 1 is under 1.000001 and passes, while a gap of 2 fails. Near zero
    // the floor takes over: 7 * Epsilon passes, but 8 * Epsilon equals the floor and fails.
    const Case cases[] = {
        {0.0f, 0.0f, true},                                                               // 0 < 8 * Epsilon
        {1.0f, 1.0f + 1e-6f, true}, {1.0f, 1.000002f, false}, {1e6f, 1e6f + 1.0f, true},  // tolerance 1.000001
        {1e6f, 1e6f + 2.0f, false}, {0.0f, eps * 7.0f, true}, {0.0f, eps * 8.0f, false}, {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // The tolerance comes from the bigger of the two magnitudes, so swapping the arguments
        // must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << "symmetric: " << c.b;
    }
}

TEST(MathfTest, RoundingHalvesGoToEven) {
    struct Case {
        float value;
        float round;
        int roundToInt, floorToInt, ceilToInt;
    };
    // A tie goes to the even neighbour, so 63.5 gives 64 but 126.5 gives 126, and negative values
    // mirror this. 2.4999998f is the float just below 2.5: it is no tie and goes to 2 because that
    // is nearer.
    const Case cases[] = {
        {0.5f, 0.0f, 0, 0, 1},       {1.5f, 2.0f, 2, 1, 2},      {2.5f, 2.0f, 2, 2, 3},
        {-0.5f, -0.0f, 0, -1, 0},    {-1.5f, -2.0f, -2, -2, -1}, {-2.5f, -2.0f, -2, -3, -2},
        {2.4999998f, 2.0f, 2, 2, 3}, {63.5f, 64.0f, 64, 63, 64}, {126.5f, 126.0f, 126, 126, 127},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.roundToInt) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floorToInt) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceilToInt) << c.value;
        EXPECT_EQ(Mathf::Floor(c.value), static_cast<float>(c.floorToInt)) << c.value;
    }
    // EXPECT_EQ treats 0.0f and -0.0f as equal, so the table cannot see the sign of the zero;
    // signbit can.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
}

// A plain C++ cast of NaN or of a float outside the int range is undefined, so callers depend on
// the helpers for this fixed result.
TEST(MathfTest, IntConversionsOutOfRangeGiveTheSmallestInt) {
    EXPECT_EQ(Mathf::FloorToInt(3e9f), kIntMin);
    EXPECT_EQ(Mathf::CeilToInt(-3e9f), kIntMin);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), kIntMin);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), kIntMin);
    // Here the smallest int is the true answer, since -2^31 is exact as a float and still in
    // range.
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), kIntMin);
    // The largest float below 2^31, as floats are 128 apart there. It must convert normally and
    // not be caught by the range check.
    EXPECT_EQ(Mathf::CeilToInt(2147483520.0f), 2147483520);
}

TEST(MathfTest, SignAbsClampMinMax) {
    // Zero of either sign counts as positive, so Sign never yields 0 for these inputs; even the
    // smallest negative denormal below gives -1.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-Mathf::Epsilon), -1.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    // The magnitude 2147483648 is one more than the largest int, so the call throws instead of
    // wrapping back to a negative number.
    EXPECT_THROW(Mathf::Abs(kIntMin), base::OverflowException);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    // An inverted range yields min first: the lower test wins.
    EXPECT_EQ(Mathf::Clamp(0.5f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // The list type is spelled out because empty braces carry no element type to choose between
    // the int and float overloads. An empty list yields 0 rather than failing.
    EXPECT_EQ(Mathf::Min(std::initializer_list<int>{}), 0);
    EXPECT_EQ(Mathf::Min({3.0f, 1.0f, 2.0f}), 1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(MathfTest, LogsWithBaseFollowTheRuntime) {
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    // ln 1 is 0, so a bare quotient of logarithms would be infinity here; the expected answer is
    // NaN.
    EXPECT_TRUE(std::isnan(Mathf::Log(5.0f, 1.0f)));
    // ln 0 is minus infinity, so a bare quotient would give a zero. Only the value 1 keeps the
    // result 0 with this base, as the next check shows.
    EXPECT_TRUE(std::isnan(Mathf::Log(5.0f, 0.0f)));
    EXPECT_EQ(Mathf::Log(1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Log10(1000.0f), 3.0f);
}

TEST(MathfTest, TrigonometryIsFloatOfDouble) {
    for (const float f : {0.1f, 1.0f, 2.5f, -3.0f, 100.0f}) {
        // The expected value is computed in double and rounded to float once. The comparison is
        // exact, so switching to the float overloads of the standard functions could fail in the
        // last bit.
        EXPECT_EQ(Mathf::Sin(f), static_cast<float>(std::sin(static_cast<double>(f))));
        EXPECT_EQ(Mathf::Cos(f), static_cast<float>(std::cos(static_cast<double>(f))));
    }
    EXPECT_EQ(Mathf::Pow(2.0f, 0.25f), static_cast<float>(std::pow(2.0, 0.25)));
    // The point (-1, 1) lies in the second quadrant, which a plain arctangent of y / x would
    // confuse with -45 degrees.
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, -1.0f) * Mathf::Rad2Deg, 135.0f);
}

TEST(MathfTest, RepeatPingPongAndDeltaAngleWrap) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat takes off whole lengths, rounding down: -1 with length 3 becomes -1 + 3 = 2. PingPong
    // matches a Repeat over twice the length, folded at the middle: -1 wraps to 5 in 0..6, which
    // is 2 past 3, so it gives 3 - 2 = 1. At t equal to length, Repeat is back at 0 while PingPong
    // is at its peak.
    const Case cases[] = {
        {-1.0f, 3.0f, 2.0f, 1.0f},
        {7.5f, 2.5f, 0.0f, 2.5f},
        {3.0f, 3.0f, 0.0f, 3.0f},
        {5.0f, 2.0f, 1.0f, 1.0f},
        {4.0f, 2.0f, 0.0f, 0.0f},
        {-0.5f, 1.0f, 0.5f, 0.5f},
        // Just below a multiple: the sum rounds up to length and stays there.
        {-1e-8f, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " " << c.length;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " " << c.length;
    }

    struct AngleCase {
        float current, target, delta;
    };
    // The result lies above -180 and up to 180 inclusive. From 0 to 190 the difference exceeds
    // 180, so 360 comes off and leaves -170. A half turn either way reads as +180, and full turns
    // drop out: -720 to 30 is 750, which leaves 30.
    const AngleCase angles[] = {
        {0.0f, 190.0f, -170.0f}, {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f},
        {180.0f, 0.0f, 180.0f},  {350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f},
        {0.0f, 540.0f, 180.0f},  {-720.0f, 30.0f, 30.0f}, {45.0f, 45.0f, 0.0f},
    };
    for (const AngleCase& c : angles) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    }
}

TEST(MathfTest, InterpolationAndStepping) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);  // the short way, not wrapped
    EXPECT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    // Equal ends would mean dividing by zero; the answer is 0 even though the value lies outside
    // them.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
    // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // Only 1 is left to go, less than the step of 3, so the result is the target itself.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -1.0f), -1.0f);  // a negative step moves away
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The way left is 20 degrees, within the step of 30, so the target comes back as it was given:
    // 10, not the unwrapped 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, -1.0f), 2.0f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershootOrExceedingMaxSpeed) {
    // The first rows are the lag easing: 2.5 s of lag, smooth time 0.25 s,
    // at most 3 s per second.
    struct Case {
        float start, target, smoothTime, maxSpeed, dt;
    };
    const Case cases[] = {
        {2.5f, 0.0f, 0.25f, 3.0f, 0.016f},
        {2.5f, 0.0f, 0.25f, 3.0f, 0.1f},
        {-4.0f, 1.0f, 0.5f, Mathf::Infinity, 0.02f},
        {0.3f, 0.0f, 0.25f, 3.0f, 1.0f},  // a step far longer than the smooth time
    };
    for (const Case& c : cases) {
        float value = c.start;
        float velocity = 0.0f;
        float elapsed = 0.0f;
        // Negative means not arrived yet; the loop stores the time only once.
        float arrival = -1.0f;
        // Multiplying by the direction of travel lets the same inequalities check rising and
        // falling rows: a positive product past the target is an overshoot, a negative one from
        // the last value is a step back.
        const float direction = c.target > c.start ? 1.0f : -1.0f;
        for (int step = 0; step < 1000; ++step) {
            // The velocity is updated through the reference and feeds the next step, so it must
            // live outside this loop and start afresh for each row.
            const float next = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_LE((next - c.target) * direction, 0.0f) << "overshoot at step " << step;
            ASSERT_GE((next - value) * direction, 0.0f) << "moved away at step " << step;
            // The small factor leaves room for float rounding when a step runs right at the speed
            // limit.
            ASSERT_LE(Mathf::Abs(next - value), c.maxSpeed * c.dt * 1.0001f) << step;
            value = next;
            elapsed += c.dt;
            if (arrival < 0.0f && Mathf::Abs(value - c.target) < 0.001f) arrival = elapsed;
        }
        EXPECT_NEAR(value, c.target, 1e-6f);
        EXPECT_GT(arrival, 0.0f);
        // Picks the first two rows. They count as arrived within 0.001 of the target, so at least
        // 2.499 units at 3 per second must take no less than 0.833 s.
        if (c.maxSpeed == 3.0f && c.start == 2.5f) {
            EXPECT_GE(arrival, 2.499f / 3.0f) << "faster than the speed cap";
        }
    }
}

TEST(MathfTest, SmoothDampAtTargetWithZeroStepKeepsAFiniteVelocity) {
    // A nonzero start shows that the call really replaces the velocity. Deriving it as 0 / 0 from
    // the zero time step would leave a NaN that spoils the calls after it.
    float velocity = 1.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 0.0f, velocity, 0.25f, 3.0f, 0.0f), 0.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Later steps still ease instead of snapping.
    const float next = Mathf::SmoothDamp(1.0f, 0.0f, velocity, 0.25f, 3.0f, 0.016f);
    // A step of 0.016 s is short against the smooth time of 0.25 s, so little of the way is
    // covered. A NaN would fail both comparisons.
    EXPECT_GT(next, 0.9f);
    EXPECT_LT(next, 1.0f);
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int i = 0; i < 200; ++i) {
        // The goal for 10 degrees is 370, 20 degrees ahead of 350. The angle is fed back without
        // wrapping, so it climbs steadily to 370 and must not drop to 10 when it passes 360.
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.1f, Mathf::Infinity, 0.02f);
        ASSERT_GE(angle, 350.0f);
        ASSERT_LE(angle, 370.0f);
    }
    EXPECT_FLOAT_EQ(angle, 370.0f);
}

TEST(MathfTest, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next, closest;
    };
    // Zero counts as a power of two, and a negative value gives 0 for both look-ups. A power is
    // its own next one. 3 is equally far from 2 and 4 and goes up, while 5 is 1 from 4 and 3 from
    // 8, so it goes down.
    const Case cases[] = {
        {0, true, 0, 0},     {1, true, 1, 1},        {3, false, 4, 4},      {5, false, 8, 4},  {7, false, 8, 8},
        {19, false, 32, 16}, {139, false, 256, 128}, {256, true, 256, 256}, {-5, false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
    // Negative, and with both the top and the bottom bit set, so a test for a single set bit must
    // reject it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(kIntMin + 1));
}

TEST(MathfTest, PerlinNoiseIsSmoothRepeatableAndInUnitRange) {
    // The two extremes start at the opposite ends of the range so that samples can only pull them
    // apart.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        // Runs from -30 to about 39, so negative coordinates and many lattice cells are covered.
        const float x = static_cast<float>(i) * 0.173f - 30.0f;
        const float y = static_cast<float>(i % 17) * 0.61f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
        EXPECT_LT(Mathf::Abs(Mathf::PerlinNoise(x + 0.001f, y) - n), 0.01f);
        lowest = Mathf::Min(lowest, n);
        highest = Mathf::Max(highest, n);
    }
    // A constant 0.5 would pass the checks inside the loop; these two require a real spread of
    // values.
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    // NaN has no place on the lattice and gives the middle value. The huge coordinates below do
    // not fit an int, yet must still give a number, as NaN would fail the comparison.
    EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.5f);
    EXPECT_GE(Mathf::PerlinNoise(1e30f, -1e30f), 0.0f);
}

}  // namespace
}  // namespace engine
