#include "core/samplers/Histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

// The histogram's clock follows the engine's hand-driven one.
class HistogramTest : public ::testing::Test {
protected:
    HistogramTest() { h.Launch(); }

    // One value per call, `seconds` apart.
    void Feed(Histogram& graph, std::initializer_list<float> values, double seconds) {
        for (const float value : values) {
            graph.SampleValue(value);
            h.clock().AdvanceSeconds(seconds);
        }
    }
    // One full period per value: each value makes one slot of its own.
    void FeedSlots(Histogram& graph, std::initializer_list<float> values) {
        for (const float value : values) {
            graph.SampleValue(value);
            h.clock().AdvanceSeconds(1.0);
        }
        graph.SampleValue(0.0f);  // closes the last one
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(HistogramTest, ValuesOfAPeriodCloseIntoOneSlot) {
    Histogram graph(TimeInterval::OfSeconds(1.0), 4);
    graph.SampleValue(5.0f);  // starts the clock and the bucket
    EXPECT_EQ(graph.LastSample, 5.0f);
    Feed(graph, {1.0f}, 0.6);  // within the first second
    EXPECT_EQ(graph.Length(), 0);
    h.clock().AdvanceSeconds(0.4);
    graph.SampleValue(7.0f);  // a full period later: closes {5, 1} and opens the next bucket
    EXPECT_EQ(graph.Length(), 1);
    EXPECT_FLOAT_EQ(graph.Newest().Mean, 3.0f);
    EXPECT_FLOAT_EQ(graph.Newest().StdDev, 2.0f);
    EXPECT_FLOAT_EQ(graph.LastSample, 3.0f);
    h.clock().AdvanceSeconds(1.0);
    graph.SampleValue(0.0f);
    EXPECT_FLOAT_EQ(graph.Newest().Mean, 7.0f);
}

TEST_F(HistogramTest, APeriodOfOneFrameClosesEachValuesPredecessor) {
    Histogram graph(TimeInterval::Zero, 3);  // below one tick: one frame, compared as its raw count
    graph.SampleValue(1.0f);
    h.clock().AdvanceSeconds(0.001);
    graph.SampleValue(2.0f);
    h.clock().AdvanceSeconds(0.001);
    graph.SampleValue(4.0f);
    ASSERT_EQ(graph.Length(), 2);
    EXPECT_FLOAT_EQ(graph.Newest().Mean, 2.0f);
    EXPECT_FLOAT_EQ(graph.Newest().StdDev, 0.0f);
}

TEST_F(HistogramTest, ResizingKeepsTheLowestSlots) {
    Histogram graph(TimeInterval::OfSeconds(1.0), 4);
    FeedSlots(graph, {10.0f, 20.0f, 30.0f});  // slots 0..2, next 3
    graph.MaxSampleCount(2);
    EXPECT_EQ(graph.Length(), 2);
    EXPECT_FLOAT_EQ(graph.Newest().Mean, 10.0f);  // next is 3 % 2 = 1; slot 0 is the newest
    EXPECT_THROW(graph.MaxSampleCount(0), base::ArgumentOutOfRangeException);
}

TEST_F(HistogramTest, RangeSetters) {
    struct Case {
        float ceiling, floor;  // before
        bool setCeiling;       // else the floor
        float value;
        float wantCeiling, wantFloor;
    };
    const Case cases[] = {
        {1.0f, 0.0f, true, 10.0f, 10.0f, 0.0f},     // plain
        {1.0f, 5.0f, true, 10.0f, 10.0f, 6.0f},     // inverted: the floor keeps the old distance below
        {10.0f, 0.0f, false, 4.0f, 10.0f, 4.0f},    // plain
        {10.0f, 0.0f, false, 20.0f, 30.0f, 20.0f},  // above the ceiling: the ceiling moves up
    };
    for (const Case& c : cases) {
        Histogram graph;
        graph.Floor(c.floor);
        graph.Ceiling(c.ceiling);
        if (c.setCeiling) {
            graph.Ceiling(c.value);
        } else {
            graph.Floor(c.value);
        }
        EXPECT_FLOAT_EQ(graph.Ceiling(), c.wantCeiling) << c.ceiling << " " << c.floor << " " << c.value;
        EXPECT_FLOAT_EQ(graph.Floor(), c.wantFloor) << c.ceiling << " " << c.floor << " " << c.value;
    }
}

TEST_F(HistogramTest, RefittingTheRange) {
    Histogram flat(TimeInterval::OfSeconds(1.0), 8);
    FeedSlots(flat, {40.0f, 40.0f, 40.0f, 40.0f});
    flat.LastSample = 40.0f;
    flat.RecalulateHeight(0);
    EXPECT_FLOAT_EQ(flat.Floor(), 39.0f);
    EXPECT_FLOAT_EQ(flat.Ceiling(), 41.0f);

    // Only falling: hi never rises, so the range is m +- 1, and the floor goes below a low last value.
    Histogram falling(TimeInterval::OfSeconds(1.0), 8);
    FeedSlots(falling, {50.0f, 40.0f, 30.0f});
    falling.LastSample = 20.0f;
    falling.RecalulateHeight(0);
    EXPECT_FLOAT_EQ(falling.Ceiling(), 41.0f);
    EXPECT_FLOAT_EQ(falling.Floor(), 20.0f - 1.0f);

    // A spread series refits to m +- 0.6 (hi - lo) when the range misses it; the oldest slot can be left out.
    Histogram spread(TimeInterval::OfSeconds(1.0), 8);
    FeedSlots(spread, {1000.0f, 10.0f, 30.0f, 20.0f});
    spread.LastSample = 20.0f;
    spread.RecalulateHeight(1);  // 10, 30, 20: lo 10, hi 30, m 20
    EXPECT_FLOAT_EQ(spread.Floor(), 20.0f - 12.0f);
    EXPECT_FLOAT_EQ(spread.Ceiling(), 20.0f + 12.0f);

    Histogram empty;
    empty.Ceiling(75.0f);
    empty.Floor(15.0f);
    empty.RecalulateHeight(1);
    EXPECT_FLOAT_EQ(empty.Ceiling(), 75.0f);
    EXPECT_FLOAT_EQ(empty.Floor(), 15.0f);
}

TEST_F(HistogramTest, CollectingFromThePreviousSample) {
    Histogram::Sample first;
    first.Collect(10.0f);
    Histogram::Sample second;
    second.Collect(14.0f, first);
    EXPECT_FLOAT_EQ(second.StdDev, 4.0f);
    Histogram::Sample third;
    third.Collect(12.0f, second);
    EXPECT_FLOAT_EQ(third.StdDev, (4.0f + 2.0f) / 2.0f);
}

}  // namespace
}  // namespace Quellix::Ostrel
