// The server clock estimate: ping ids and round trips, the smoothing, the
// fetch's offset, and the interpolation times with their rounding and their
// 32-bit wrap, on a stopwatch and frame times driven by hand.
#include "game/net/clock/ServerTimeSynchronizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace DWebSockets {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The clock reads time through a lambda that holds this object's address, so a change to now is
// seen at the next read. The stopwatch must therefore outlive the clock and stay where it is.
struct HandStopwatch {
    std::int32_t now = 1000;
    ServerTimeSynchronizer Make(float smooth = 5.0f) {
        return ServerTimeSynchronizer(smooth, [this] { return now; });
    }
};

TEST(ServerTimeSynchronizerTest, PingIdsStartAtZeroAndWrapReplacingTheOldStart) {
    HandStopwatch watch;
    ServerTimeSynchronizer clock = watch.Make();
    EXPECT_EQ(clock.BeginPing(), 0);
    watch.now += 70;
    // Together with the first ping this uses up all 256 values of the 8-bit id, every later one
    // starting at 1070.
    for (int i = 1; i < 256; ++i) EXPECT_EQ(clock.BeginPing(), static_cast<std::uint8_t>(i));
    watch.now += 30;
    EXPECT_EQ(clock.BeginPing(), 0);  // the 257th ping
    watch.now += 12;
    clock.EndPing(0);
    EXPECT_EQ(clock.TargetRoundTripTime(), 12.0f);  // from the new start, not the first one
    // Only id 0 was restarted: id 1 still counts from 1070, and 1112 - 1070 is 42.
    clock.EndPing(1);
    EXPECT_EQ(clock.TargetRoundTripTime(), 42.0f);
}

TEST(ServerTimeSynchronizerTest, EchoesOfUnsentIdsAreIgnoredAndRepeatsMeasureFromTheSameStart) {
    HandStopwatch watch;
    ServerTimeSynchronizer clock = watch.Make();
    // Id 0 is the first id to be handed out, yet before any ping has started its echo must not
    // count as a measurement.
    clock.EndPing(0);
    EXPECT_EQ(clock.TargetRoundTripTime(), ServerTimeSynchronizer::kInitialRoundTripTime);
    EXPECT_EQ(clock.BeginPing(), 0);
    watch.now += 25;
    clock.EndPing(7);
    EXPECT_EQ(clock.TargetRoundTripTime(), ServerTimeSynchronizer::kInitialRoundTripTime);
    clock.EndPing(0);
    EXPECT_EQ(clock.TargetRoundTripTime(), 25.0f);
    // The first echo does not use up the start time, so a second one for the same id measures 35
    // from 1000 and replaces the 25.
    watch.now += 10;
    clock.EndPing(0);
    EXPECT_EQ(clock.TargetRoundTripTime(), 35.0f);
}

TEST(ServerTimeSynchronizerTest, RoundTripAcrossTheStopwatchWrap) {
    HandStopwatch watch;
    watch.now = kMax - 5;
    ServerTimeSynchronizer clock = watch.Make();
    clock.BeginPing();
    // Five steps reach kMax, one more lands on kMin and fourteen follow, 20 in all. A difference
    // taken in a wider type would be hugely negative instead.
    watch.now = kMin + 14;
    clock.EndPing(0);
    EXPECT_EQ(clock.TargetRoundTripTime(), 20.0f);
}

// The share closed is smooth times frame time, held within 0 and 1. At 60 frames a second it is
// 5/60, a twelfth, so 300 moves by (180 - 300) / 12 to 290. Without the lower bound, a frame of -1
// second would give a share of -5 and throw the estimate up to 1800.
TEST(ServerTimeSynchronizerTest, SmoothingClosesItsShareOfTheGapEachFrame) {
    struct Case {
        const char* name;
        float smooth;
        float target;  // measured by a ping
        float frameTime;
        float expected;  // after one frame, from 300
    };
    const Case cases[] = {
        {"half a second jumps to a target of 0 (k clamped to 1)", 5.0f, 0.0f, 0.5f, 0.0f},
        {"200 ms jumps to the target", 5.0f, 100.0f, 0.2f, 100.0f},
        {"60 frames a second close a twelfth", 5.0f, 180.0f, 1.0f / 60.0f, 290.0f},
        {"a frame of no time changes nothing", 5.0f, 0.0f, 0.0f, 300.0f},
        {"a negative frame time clamps to 0", 5.0f, 0.0f, -1.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandStopwatch watch;
        ServerTimeSynchronizer clock = watch.Make(c.smooth);
        // One ping and its echo set the target, while the smoothed value stays at its initial 300
        // until the update. A target of 0 is an echo within the same millisecond and counts as a
        // real measurement.
        clock.BeginPing();
        watch.now += static_cast<std::int32_t>(c.target);
        clock.EndPing(0);
        clock.UpdateRoundTripTime(c.frameTime);
        EXPECT_NEAR(clock.SmoothedRoundTripTime(), c.expected, 1e-3);
    }
}

TEST(ServerTimeSynchronizerTest, RoundTripTimeTruncates) {
    HandStopwatch watch;
    ServerTimeSynchronizer clock = watch.Make();
    EXPECT_EQ(clock.RoundTripTime(), 300);
    clock.BeginPing();
    watch.now += 299;
    clock.EndPing(0);
    clock.UpdateRoundTripTime(0.02f);  // 300 + (299 - 300) x 0.1
    EXPECT_NEAR(clock.SmoothedRoundTripTime(), 299.9f, 1e-3);
    // Rounding to nearest would give 300 here; the fraction is dropped instead.
    EXPECT_EQ(clock.RoundTripTime(), 299);
}

// The offset is server time plus half the round trip minus local time. For 41 the half is 20,
// giving 5,000,020 - 1,000,000. In the wrapping rows, kMax + 20 + 10 passes kMax by 30 and lands
// on kMin + 29.
TEST(ServerTimeSynchronizerTest, FetchOffsetHalvesTheRoundTripInIntegers) {
    struct Case {
        std::int32_t roundTrip;
        std::int32_t server;
        std::int32_t local;
        std::int32_t delta;
    };
    const Case cases[] = {
        {40, 5'000'000, 1'000'000, 4'000'020},
        {41, 5'000'000, 1'000'000, 4'000'020},
        {0, 100, 300, -200},
        {1, 100, 300, -200},
        // Wrapping sums: the difference modulo 2^32.
        {40, kMax, -10, kMin + 29},
        {40, kMin, kMax, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundTrip);
        HandStopwatch watch;
        ServerTimeSynchronizer clock = watch.Make();
        EXPECT_EQ(clock.ServerTimeDelta(), 0);
        clock.BeginTimestampFetch();
        // The round trip comes from the stopwatch alone; the local time handed in below is used
        // only for the offset.
        watch.now += c.roundTrip;
        clock.EndTimestampFetch(c.server, c.local);
        EXPECT_EQ(clock.ServerTimeDelta(), c.delta);
    }
}

// Ties go to the even neighbour: 50.5 gives 50 but 51.5 gives 52, and -1.5 gives -2. Rows such as
// 0.75 x 101 = 75.75 are no ties and round to the nearest.
TEST(InterpolationTimesTest, RoundTripShareRoundsTheSinglePrecisionProductHalfToEven) {
    struct Case {
        float multiplier;
        std::int32_t roundTrip;
        std::int32_t share;
    };
    const Case cases[] = {
        {0.5f, 101, 50},
        {0.5f, 103, 52},
        {0.5f, 100, 50},
        {0.5f, 1, 0},
        {0.5f, 3, 2},
        {0.5f, 0, 0},
        {0.5f, -3, -2},
        {0.75f, 101, 76},
        // 0.1f x 5 is 0.5 in single precision (0.50000000745 in double): it rounds to 0, not 1.
        {0.1f, 5, 0},
        {0.1f, 25, 2},
        {1.0f, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiplier << " x " << c.roundTrip);
        EXPECT_EQ(InterpolationTimes::RoundTripShare(c.multiplier, c.roundTrip), c.share);
    }
}

TEST(InterpolationTimesTest, WorkedExampleAndTheMainTimesFixedDelay) {
    const std::int32_t server = InterpolationTimes::ServerTime(1'000'000, -400'000);
    EXPECT_EQ(server, 600'000);
    // The share of 50.5 rounds to 50, and both it and the lag are subtracted from the server time.
    EXPECT_EQ(InterpolationTimes::Ideal(server, 0.5f, 101, 0), 599'950);
    EXPECT_EQ(InterpolationTimes::Main(InterpolationTimes::Ideal(server, 0.5f, 101, 0), 50), 599'900);
    EXPECT_EQ(InterpolationTimes::Ideal(server, 0.5f, 103, 0), 599'948);
    // The lag moves both times back equally, so the main time stays exactly 50 behind the ideal
    // one.
    for (const std::int32_t lag : {0, 1, 250, 2500}) {
        SCOPED_TRACE(lag);
        const std::int32_t ideal = InterpolationTimes::Ideal(server, 0.5f, 101, lag);
        EXPECT_EQ(ideal, 599'950 - lag);
        EXPECT_EQ(InterpolationTimes::Main(ideal, 50), ideal - 50);
    }
}

TEST(InterpolationTimesTest, TimesWrapInThirtyTwoBits) {
    EXPECT_EQ(InterpolationTimes::ServerTime(kMax, 1), kMin);
    EXPECT_EQ(InterpolationTimes::ServerTime(kMin, -1), kMax);
    // One step below kMin is kMax, so 50 steps below it is kMax - 49.
    EXPECT_EQ(InterpolationTimes::Ideal(kMin, 0.5f, 100, 0), kMax - 49);
    EXPECT_EQ(InterpolationTimes::Ideal(kMin + 10, 0.5f, 0, 2500), kMax - 2489);
    EXPECT_EQ(InterpolationTimes::Main(kMin + 10, 50), kMax - 39);
}

}  // namespace
}  // namespace DWebSockets
