/*
 * Checks an interval type whose single count means either 100-nanosecond ticks or frames, with a
 * flag telling which. Parsing, printing and JSON have to carry that kind along with the count.
 * Arithmetic and comparison convert between the kinds at 60 frames a second, about 166,666.67
 * ticks a frame, so many expected values show where rounding happens. The last test turns
 * intervals into wait instructions and steps through them frame by frame.
 */
#include "core/time/TimeInterval.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "base/Exceptions.h"
#include "core/json/JsonContainers.h"
#include "core/json/LeanJson.h"
#include "core/time/WaitForFrames.h"

namespace Quellix::Ostrel {
namespace {

// Frame conversions below run with the hub not playing: 1/60 s a frame.
using TI = TimeInterval;

TEST(TimeInterval, SmolParse) {
    struct Case {
        const char* text;
        int64_t ticks;
        bool frames;
    };
    // Text with a known time unit becomes ticks: 30 s times 10,000,000 is 300,000,000. A whole
    // number without a unit, or with f, stays a frame count. 1.5 frames is 25 ms, hence 250,000
    // ticks. An unknown unit is no error: the number is taken as raw ticks, so "7S" is 7 ticks and
    // not 7 seconds.
    const Case cases[] = {
        {"30s", 300'000'000, false},
        {"1.5m", 900'000'000, false},
        {"250ms", 2'500'000, false},
        {"2h", 72'000'000'000, false},
        {"1d", 864'000'000'000, false},
        {"1w", 6'048'000'000'000, false},
        {"10us", 100, false},
        {"10\xC2\xB5s", 100, false},  // the micro sign
        {"5", 5, true},
        {"5f", 5, true},
        {"1.5", 250'000, false},  // a fraction of frames gives its ticks
        {"7x", 7, false},
        {"7S", 7, false},  // units are case-sensitive
        {"abc", 0, false},
        {"", 0, false},
        {" 5 s ", 50'000'000, false},
        {"-2s", -20'000'000, false},
        {"1,000ms", 10'000'000, false},  // group separators read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TI parsed = TI::SmolParse(std::string_view(c.text));
        EXPECT_EQ(parsed.Ticks, c.ticks);
        EXPECT_EQ(parsed.TicksAreFrames(), c.frames);
    }
    EXPECT_EQ(TI::SmolParse(std::nullopt), TI::Zero);
}

TEST(TimeInterval, PrintsInTheDetectedUnit) {
    struct Case {
        TI value;
        const char* text;
    };
    // One whole unit is not enough to move up: an hour still prints as 60 minutes and a day as 24
    // hours, while three days print as days. 500 ticks are 50 microseconds, printed with the Greek
    // letter mu, a different character from the micro sign in the parsing table.
    const Case cases[] = {
        {TI::OfTicks(15'000'000), "1.5s"},
        {TI::OfTicks(25'000), "2.5ms"},
        {TI::Hour, "60.0m"},
        {TI::Day, "24.0h"},
        {TI::OfDays(3), "3.0d"},
        {TI::OfTicks(3), "3t"},
        {TI::OfFrames(5), "5f"},
        {TI::OfTicks(500), "50.0\xCE\xBCs"},
        {TI::OfTicks(-15'000'000), "-1.5s"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_EQ(TI::Week.ToString(TI::Units::Weeks, "F0"), "1w");
    // Six frames last 0.1 s, which is 1,000,000 ticks. Ticks print without decimals even though
    // the format asks for one.
    EXPECT_EQ(TI::OfFrames(6).ToString(TI::Units::Ticks, "F1"), "1000000t");
    // Every printed unit but the micro letter reads back.
    for (const TI& value : {TI::OfSeconds(1.5), TI::OfFrames(5), TI::OfTicks(3), TI::OfMillis(2.5)}) {
        EXPECT_EQ(TI::SmolParse(value.ToString()), value) << value.ToString();
    }
}

TEST(TimeInterval, JsonReadAndWrite) {
    TI value;
    // The JSON type decides the unit: an integer is a raw tick count, a floating-point number is
    // seconds, and a text goes by its own unit. The integer 2 and the double 2.0 are therefore
    // very different intervals.
    EXPECT_TRUE(value.ReadJson(std::any(int64_t{12345})));
    EXPECT_EQ(value, TI::OfTicks(12345));
    EXPECT_TRUE(value.ReadJson(std::any(1.5)));
    EXPECT_EQ(value, TI::OfTicks(15'000'000));
    EXPECT_TRUE(value.ReadJson(std::any(std::string("2s"))));
    EXPECT_EQ(value, TI::OfTicks(20'000'000));

    JsonObjectPtr members = JsonObjectPtr::Make();
    members->Set("Ticks", std::any(int64_t{10}));
    members->Set("m_AsFrames", std::any(true));
    EXPECT_TRUE(value.ReadJson(std::any(members)));
    EXPECT_EQ(value, TI::OfFrames(10));
    // The count may also be given as text. With the flag removed, the value remains in frames
    // because the read before left it so.
    members->Set("Ticks", std::any(std::string("12")));
    members->Remove("m_AsFrames");
    EXPECT_TRUE(value.ReadJson(std::any(members)));
    EXPECT_EQ(value, TI::OfFrames(12));  // the kind stays as it was

    // Values it cannot use leave it unchanged.
    JsonObjectPtr onlyKind = JsonObjectPtr::Make();
    onlyKind->Set("m_AsFrames", std::any(false));
    EXPECT_FALSE(value.ReadJson(std::any(onlyKind)));
    EXPECT_FALSE(value.ReadJson(std::any()));
    EXPECT_FALSE(value.ReadJson(std::any(true)));
    EXPECT_EQ(value, TI::OfFrames(12));
    members->Set("Ticks", std::any(std::string("twelve")));
    // Unlike the refused values above, a count that is text but not a number throws, so callers
    // cannot rely on the result alone.
    EXPECT_THROW(value.ReadJson(std::any(members)), base::FormatException);

    // 16,777,216 is 2^24, the end of the range in which a float holds every whole number, so the
    // count must come through a frame value exactly.
    for (const TI& written : {TI::OfTicks(-42), TI::OfFrames(16'777'216)}) {
        TI back;
        EXPECT_TRUE(back.ReadJson(LeanJson::Deserialize(written.WriteJson(false))));
        EXPECT_EQ(back, written);
    }
    // Frames are written as text with their unit and ticks as a bare number, which is how the kind
    // survives a round trip.
    EXPECT_EQ(TI::OfFrames(5).WriteJson(true), "\"5f\"");
    EXPECT_EQ(LeanJson::Serialize(TI::OfTicks(7), false), "7");
}

TEST(TimeInterval, Arithmetic) {
    struct Case {
        TI value;
        TI step;
        int64_t rounded;
    };
    // The remainder is dropped when it is below half the step; otherwise the value goes up to the
    // next multiple. For 7 and -4 the sign of the step is ignored: the remainder 3 is not below 2,
    // so the result is 8. For 400,000 ticks and one frame, 66,666 is below half of 166,667, which
    // leaves two steps, 333,334. A zero step gives zero.
    const Case rounding[] = {
        {TI::OfSeconds(1.4), TI::Second, 10'000'000},
        {TI::OfSeconds(1.5), TI::Second, 20'000'000},
        {TI::OfSeconds(-1.6), TI::Second, -10'000'000},  // negatives move toward zero
        {TI::OfTicks(7), TI::OfTicks(-4), 8},
        {TI::OfTicks(7), TI::Zero, 0},
        {TI::OfFrames(7), TI::OfTicks(500'000), 9},        // the step in frames: 3; a remainder of 1 is not below 3 / 2
        {TI::OfTicks(400'000), TI::OfFrames(1), 333'334},  // the step in ticks: 166,667
    };
    for (const Case& c : rounding) {
        // Rounding works on a copy because it changes the value in place; the step may be of the
        // other kind, but the value keeps its own.
        TI value = c.value;
        EXPECT_EQ(value.RoundToInterval(c.step).Ticks, c.rounded) << c.value.ToString();
        EXPECT_EQ(value.TicksAreFrames(), c.value.TicksAreFrames());
    }

    EXPECT_EQ(TI::OfFrames(10) / 3, TI::OfFrames(3));
    // Division by zero and the negation of the lowest value both end at MaxValue instead of
    // trapping or wrapping round.
    EXPECT_EQ(TI::OfFrames(10) / 0, TI::MaxValue);
    EXPECT_EQ(TI::MinValue / -1, TI::MaxValue);

    TI frames = TI::OfFrames(2);
    frames.DecrementFrame();
    EXPECT_EQ(frames, TI::OfFrames(1));
    TI ticks = TI::OfTicks(0);
    ticks.IncrementFrame(3);
    // Three frames are 500,000 ticks only up to rounding, as one frame is not a whole number of
    // ticks; hence the tolerance of one.
    EXPECT_NEAR(static_cast<double>(ticks.Ticks), 500'000.0, 1.0);

    EXPECT_EQ(TI::OfTicks(5).AtLeast(TI::OfFrames(6)), TI::OfFrames(6));  // raw counts compared
    // Conversions of whole frames round to the nearest tick, 166,666.67 to 166,667, but a fraction
    // of a frame is cut: 0.25 frames is 41,666.67 and becomes 41,666.
    EXPECT_EQ(TI::OfFrames(1).WithSystemTicks(), TI::OfTicks(166'667));
    EXPECT_EQ(TI::OfTicks(500'000).WithFrameTicks(), TI::OfFrames(3));
    // 400,000 ticks are 2.4 frames, which gives 2.
    EXPECT_EQ(TI::OfTicks(400'000).Frames(), 2);
    EXPECT_EQ(TI::OfFrames(0.25f).Ticks, 41'666);
    // The nearest float to this literal is 3 itself, so it counts as whole and stays in frames.
    EXPECT_EQ(TI::OfFrames(3.0000001f), TI::OfFrames(3));
    EXPECT_DOUBLE_EQ(TI::OfFrames(60).Seconds(), 1.0);
    EXPECT_EQ(base::DateTime(1970, 1, 1, 0, 0, 0, base::DateTimeKind::Utc) + TI::OfFrames(6),
              base::DateTime(1970, 1, 1, 0, 0, 0, base::DateTimeKind::Utc).AddTicks(1'000'000));
    EXPECT_EQ(TI(base::DateTime(1970, 1, 1, 0, 0, 0, base::DateTimeKind::Utc)), TI::Epoch);
}

TEST(TimeInterval, ComparisonAndEquality) {
    EXPECT_LT(TI::Zero.CompareTo(TI::OfMinutes(10)), 0);
    // Ordering converts between the kinds but Equals does not, so two intervals can compare as 0
    // and still be unequal.
    EXPECT_EQ(TI::Frame.CompareTo(TI::OfTicks(166'667)), 0);
    EXPECT_FALSE(TI::Frame.Equals(TI::OfTicks(166'667)));  // never equal across kinds
    EXPECT_TRUE(TI::OfFrames(60).Equals(base::TimeSpan(10'000'000)));
    EXPECT_TRUE(TI::OfFrames(60).Equals(base::TimeSpan(10'100'000)));  // within 1 %
    EXPECT_FALSE(TI::OfFrames(60).Equals(base::TimeSpan(10'200'000)));
    EXPECT_FALSE(TI::OfFrames(1).Equals(base::TimeSpan(0)));
    EXPECT_TRUE(TI::Zero.Equals(base::TimeSpan(0)));
    // The 1 % margin is for frames against a time span; ticks must match exactly.
    EXPECT_FALSE(TI::OfTicks(1).Equals(base::TimeSpan(2)));
    EXPECT_GT(TI::OfFrames(61).CompareTo(base::TimeSpan(10'000'000)), 0);
    // Two frames are about 333,333 ticks, below 400,000, although the raw counts would also order
    // this way.
    EXPECT_TRUE(TI::OfFrames(2) < TI::OfTicks(400'000));
    EXPECT_TRUE(TI::OfFrames(3) <= TI::OfTicks(500'000));
    EXPECT_FALSE(TI::OfFrames(3) < TI::OfFrames(3));

    // (low 32 bits rotated left by 5 + low 32 bits) ^ high 32 bits; frames mix in 33
    EXPECT_EQ(TI::OfTicks((int64_t{1} << 32) | 1).GetHashCode(), (32 + 1) ^ 1);
    // For 33 ticks the formula gives 33 * 32 + 33 = 1089, and zero frames must reach the same
    // number through the 33 mixed in.
    EXPECT_EQ(TI::OfFrames(0).GetHashCode(), TI::OfTicks(33).GetHashCode());
    EXPECT_TRUE(TI::OfFrames(0).Equals(std::any(TI::OfTicks(33))));  // by hash alone
    EXPECT_FALSE(TI::Zero.Equals(std::any()));
    EXPECT_TRUE(TI::OfTicks(5).Equals(std::any(base::TimeSpan(5))));
}

TEST(TimeInterval, Waits) {
    // One frame or less, including zero and negative values, waits for the next frame and needs no
    // counting object.
    for (const TI& below : {TI::OfFrames(1), TI::OfTicks(1), TI::Zero, TI::OfFrames(-5)}) {
        EXPECT_EQ(below.Yield().kind(), engine::WaitInstruction::Kind::NextFrame);
    }
    const engine::WaitInstruction frames = TI::OfFrames(2).Yield();
    ASSERT_NE(frames.enumerator(), nullptr);
    auto* wait = dynamic_cast<WaitForFrames*>(frames.enumerator()->get());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->Start(), 2);
    // The argument chooses the clock: false waits in real time, true in scaled game time. Frame
    // intervals use neither, so the one below is first converted to ticks.
    const engine::WaitInstruction real = TI::OfSeconds(2).Yield(false);
    ASSERT_NE(real.As<engine::WaitForSecondsRealtime>(), nullptr);
    EXPECT_FLOAT_EQ(real.As<engine::WaitForSecondsRealtime>()->seconds, 2.0f);
    ASSERT_NE(TI::OfFrames(6).WithSystemTicks().Yield(true).As<engine::WaitForSeconds>(), nullptr);

    WaitForFrames three(3);
    for (int round = 0; round < 2; ++round) {  // ready again once it finished
        EXPECT_TRUE(three.MoveNext());
        EXPECT_TRUE(three.MoveNext());
        EXPECT_TRUE(three.MoveNext());
        EXPECT_FALSE(three.MoveNext());
    }
    EXPECT_FALSE(WaitForFrames(0).MoveNext());

    const TI interval = TI::OfFrames(2);
    const auto step = interval.AsRoutineStep();
    // Each step takes off one frame and reports whether anything is left: two frames leave one,
    // then none.
    EXPECT_TRUE(step->MoveNext());
    EXPECT_FALSE(step->MoveNext());
    EXPECT_THROW(step->Reset(), base::NotSupportedException);
    EXPECT_EQ(interval, TI::OfFrames(2));  // the caller's value is untouched
    const auto ticks = TI::OfTicks(300'000).AsRoutineStep();
    EXPECT_TRUE(ticks->MoveNext());  // 300,000 - 166,666 left
    // The 133,334 ticks left are less than a frame, so this step uses them up and ends the
    // routine.
    EXPECT_FALSE(ticks->MoveNext());
}

}  // namespace
}  // namespace Quellix::Ostrel
