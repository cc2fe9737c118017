/*
 * Checks curves made of timed keys: how a value is worked out between two keys, how times outside
 * the keys are brought back in, and how the list of keys is kept. Expected values can be worked by
 * hand from the cubic Hermite formula, with s as the fraction of the way from the left key to the
 * right one. The later tests rely on two rules of the key list: it is sorted by time, and no two
 * keys share a time.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/Exceptions.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAtATableOfPoints) {
    const AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    // Both slopes are 0, so the value is 3s² - 2s³. At 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const AnimationCurve hill{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 10.0f), Keyframe(2.0f, 0.0f)};
    // Only the left key's out slope, then only the right key's in slope.
    const AnimationCurve outSlope{Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(1.0f, 0.0f)};
    // The third argument is the slope into a key and the fourth the slope out of it. An in slope
    // of 2 adds 2(s³ - s²), which is -0.25 halfway; the out slope above adds 2(s³ - 2s² + s),
    // which is 0.25.
    const AnimationCurve inSlope{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f, 2.0f, 0.0f)};
    // An infinite slope turns the segment into a step: it holds 1 right up to the next key and
    // becomes 5 on it.
    const AnimationCurve step{Keyframe(0.0f, 1.0f, 0.0f, kInf), Keyframe(1.0f, 5.0f)};
    const AnimationCurve constant = AnimationCurve::Constant(0.0f, 3.0f, 7.0f);
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time, expected;
    };
    const Case cases[] = {
        {"linear mid", linear, 1.0f, 5.0f},      {"linear quarter", linear, 0.5f, 2.5f},
        {"linear before", linear, -1.0f, 0.0f},  {"linear after", linear, 5.0f, 10.0f},
        {"ease mid", ease, 0.5f, 0.5f},          {"ease quarter", ease, 0.25f, 0.15625f},
        {"hill on key", hill, 1.0f, 10.0f},      {"hill second segment", hill, 1.5f, 5.0f},
        {"hill end", hill, 2.0f, 0.0f},          {"out slope", outSlope, 0.5f, 0.25f},
        {"in slope", inSlope, 0.5f, -0.25f},     {"step holds", step, 0.99f, 1.0f},
        {"step on right key", step, 1.0f, 5.0f}, {"constant", constant, 1.7f, 7.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.expected) << c.name;
}

TEST(AnimationCurveTest, WrapModesBringTimeIntoTheKeys) {
    struct Case {
        WrapMode pre, post;
        float time, expected;
    };
    // Loop keeps the fraction, so 3.75 reads at 0.75. PingPong runs every second pass backwards,
    // so 1.25 reads at 0.75 and 2.25 at 0.25. The last row shows that the pre mode has no effect
    // after the last key.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 1.25f, 1.0f},      {WrapMode::Clamp, WrapMode::ClampForever, 7.0f, 1.0f},
        {WrapMode::Once, WrapMode::Once, -3.0f, 0.0f},        {WrapMode::Clamp, WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Clamp, WrapMode::Loop, 3.75f, 0.75f},      {WrapMode::Clamp, WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::Clamp, WrapMode::PingPong, 2.25f, 0.25f},  {WrapMode::Loop, WrapMode::Clamp, -0.25f, 0.75f},
        {WrapMode::PingPong, WrapMode::Clamp, -0.25f, 0.25f}, {WrapMode::Loop, WrapMode::Clamp, 1.25f, 1.0f},
    };
    for (const Case& c : cases) {
        // On this curve value equals time, so each result is the wrapped time itself.
        AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        curve.SetPreWrapMode(c.pre);
        curve.SetPostWrapMode(c.post);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << c.time;
    }
    // A curve that does not start at 0 loops over its own span.
    AnimationCurve shifted = AnimationCurve::Linear(2.0f, 0.0f, 4.0f, 1.0f);
    shifted.SetPostWrapMode(WrapMode::Loop);
    // The span is 2 to 4, so time 5 goes back by 2 to 3, halfway up the line.
    EXPECT_NEAR(shifted.Evaluate(5.0f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, FewKeysAndDegeneratePresets) {
    // A curve without keys gives 0, and one with a single key gives that key's value at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    const AnimationCurve single{Keyframe(1.0f, 4.0f)};
    EXPECT_EQ(single.Evaluate(-10.0f), 4.0f);
    EXPECT_EQ(single.Evaluate(10.0f), 4.0f);
    // Equal start and end times leave just one key, with the first value: 3, not 9.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 3.0f, 1.0f, 9.0f).length(), 1);
    EXPECT_EQ(AnimationCurve::EaseInOut(1.0f, 3.0f, 1.0f, 9.0f).Evaluate(2.0f), 3.0f);
    EXPECT_EQ(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f).Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(AnimationCurveTest, KeysStaySortedWithOneKeyPerTime) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed. Time 0 goes in front of 2, then 1 goes
    // between them; a second key at 1 is refused with -1 and the old value 10 stays.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10.0f);

    // Moving onto an occupied time keeps the old time; elsewhere the key re-sorts.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.0f, 5.0f)), 0);
    EXPECT_EQ(curve[0], Keyframe(0.0f, 5.0f));
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3.0f, 30.0f)), 2);
    EXPECT_EQ(curve[2].time, 3.0f);
    // A key's own time does not count as occupied, so its value can be replaced in place.
    EXPECT_EQ(curve.MoveKey(2, Keyframe(3.0f, 31.0f)), 2);
    EXPECT_EQ(curve[2].value, 31.0f);

    curve.RemoveKey(0);
    EXPECT_EQ(curve[0].time, 2.0f);
    EXPECT_THROW(curve.RemoveKey(5), base::IndexOutOfRangeException);
    EXPECT_THROW(curve[-1], base::IndexOutOfRangeException);

    // The constructor sorts too, and of two keys at the same time the one given first is kept:
    // value 1, not 7.
    const AnimationCurve unsorted{Keyframe(1.0f, 1.0f), Keyframe(0.0f, 0.0f), Keyframe(1.0f, 7.0f)};
    ASSERT_EQ(unsorted.length(), 2);
    EXPECT_EQ(unsorted[1].value, 1.0f);
}

}  // namespace
}  // namespace engine
