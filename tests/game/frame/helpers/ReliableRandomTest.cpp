// Seeded draws of the random source; shapes are checked statistically over
// bounded runs with margins of many standard deviations, so a seed change
// cannot make them flaky.

#include "game/frame/helpers/ReliableRandom.h"

#include "base/Exceptions.h"
#include "base/FieldTable.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <thread>
#include <vector>
#include "tests/support/BrowserBuild.h"

namespace {

using Vornak::Helpers::ReliableRandom;
using Distribution = ReliableRandom::ProbabilityDistribution;

// The values have gaps and one is negative, so a draw that returned a position (0, 1 or 2) instead
// of the value at that position would equal none of the three.
enum class Kind : int { low = -3, middle = 4, high = 9 };
VORNAK_ENUM_NAMES(Kind, high, low, middle)  // listed out of order on purpose

class ReliableRandomTest : public ::testing::Test {
protected:
    // Reseeding before each test keeps its draws independent of which tests ran earlier.
    void SetUp() override { ReliableRandom::Seed(20261227); }
};

TEST_F(ReliableRandomTest, IntegerRangesIncludeBothEnds) {
    std::array<int, 4> counts{};
    for (int i = 0; i < 40000; ++i) {
        const int draw = ReliableRandom::Next(0, 3);
        // The bounds are asserted before the draw is used as an index: a value outside 0 to 3 ends
        // the test here instead of writing outside the array.
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, 3);
        ++counts[static_cast<std::size_t>(draw)];
    }
    // Four equally likely values share 40000 draws, 10000 each. The standard deviation is about
    // 87, so the margin of 500 is nearly six of them.
    for (const int count : counts) EXPECT_NEAR(count, 10000, 500);

    EXPECT_EQ(ReliableRandom::Next(5, 5), 5);
    EXPECT_EQ(ReliableRandom::Next(5, 4), 5);  // one short: the lower end
    // This range holds 2^32 values, so neither its width nor its count fits an int.
    const int full = ReliableRandom::Next(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)full;  // the widest range draws without overflow
    // The upper end is inclusive, so a draw that added 1 to it in int arithmetic would overflow
    // here.
    EXPECT_EQ(ReliableRandom::Next(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
    try {
        // One below the lower end is accepted above; two below is the first gap that must throw,
        // and the error names the lower bound.
        ReliableRandom::Next(5, 3);
        FAIL() << "no error";
    } catch (const base::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "minValue");
    }
}

TEST_F(ReliableRandomTest, ASeedRepeatsTheSequence) {
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(ReliableRandom::Next(0, 1000000));
    // The same seed as in SetUp, which rewinds the source to where the first list began. Any draw
    // between SetUp and the first loop would shift one list against the other.
    ReliableRandom::Seed(20261227);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(ReliableRandom::Next(0, 1000000));
    EXPECT_EQ(first, second);
}

TEST_F(ReliableRandomTest, ShapedDoublesStayInRangeWithTheirMeans) {
    struct Case {
        Distribution distribution;
        double lambda;
        double mean;  // (1/λ − e^−λ/(1 − e^−λ)) for the down shape, 1 minus that for the up one
    };
    // The unshaped rows share a mean of 0.5 because λ has no effect there. A negative λ mirrors
    // the down shape, so the last row has the mean of the up shape.
    const Case cases[] = {
        {Distribution::none, 0.0, 0.5},
        {Distribution::none, 3.0, 0.5},
        {Distribution::exponentialDown, 3.0, 0.28146},
        {Distribution::exponentialUp, 3.0, 0.71854},
        {Distribution::exponentialDown, -3.0, 0.71854},
    };
    for (const Case& c : cases) {
        double sum = 0.0;
        constexpr int kDraws = 20000;
        for (int i = 0; i < kDraws; ++i) {
            const double draw = ReliableRandom::NextDouble(c.distribution, c.lambda);
            ASSERT_GE(draw, 0.0);
            ASSERT_LE(draw, 1.0);
            sum += draw;
        }
        // An unshaped draw has a standard deviation of about 0.29, so the mean of 20000 draws has
        // about 0.002, and the margin is some ten times that.
        EXPECT_NEAR(sum / kDraws, c.mean, 0.02) << static_cast<int>(c.distribution) << " λ " << c.lambda;
    }
}

TEST_F(ReliableRandomTest, FloatRangesScaleTheShapedDraw) {
    for (int i = 0; i < 2000; ++i) {
        const float draw = ReliableRandom::Next(2.0f, 4.0f, Distribution::exponentialUp, 3.0);
        ASSERT_GE(draw, 2.0f);
        ASSERT_LE(draw, 4.0f);
    }
    // Equal bounds must give the bound itself without rounding, hence the exact comparison of
    // floats.
    EXPECT_EQ(ReliableRandom::Next(7.0f, 7.0f, Distribution::none, 0.0), 7.0f);
}

TEST_F(ReliableRandomTest, ProbabilitiesZeroAndOneAreCertain) {
    for (const Distribution distribution :
         {Distribution::none, Distribution::exponentialDown, Distribution::exponentialUp}) {
        for (int i = 0; i < 2000; ++i) {
            ASSERT_FALSE(ReliableRandom::CheckProbability(0.0f, distribution, 3.0));
            // A probability below zero counts as zero instead of being an error.
            ASSERT_FALSE(ReliableRandom::CheckProbability(-1.0f, distribution, 3.0));
            ASSERT_TRUE(ReliableRandom::CheckProbability(1.0f, distribution, 3.0));
        }
    }
    int met = 0;
    // Each true adds 1. The expected count is 20000 × 0.25 = 5000 with a standard deviation of
    // about 61.
    for (int i = 0; i < 20000; ++i) met += ReliableRandom::CheckProbability(0.25f, Distribution::none, 0.0);
    EXPECT_NEAR(met, 5000, 300);
}

TEST_F(ReliableRandomTest, EnumerationsInAscendingOrderOfValue) {
    // Weights follow the values low, middle, high, whatever the order of the names.
    for (int i = 0; i < 200; ++i) {
        // The third weight belongs to the third smallest value, high. Taken in the order of the
        // name list, it would have picked middle.
        ASSERT_EQ(ReliableRandom::NextEnumWeighted<Kind>(std::vector<int>{0, 0, 5}), Kind::high);
        // The list may be shorter than the values: those past its end, here high, get no weight.
        ASSERT_EQ(ReliableRandom::NextEnumWeighted<Kind>(std::vector<int>{0, 2}), Kind::middle);
        // With no weight at all, from zeros or from an empty list, the draw falls back to the
        // lowest value.
        ASSERT_EQ(ReliableRandom::NextEnumWeighted<Kind>(std::vector<int>{0, 0, 0}), Kind::low);
        ASSERT_EQ(ReliableRandom::NextEnumWeighted<Kind>(std::vector<int>{}), Kind::low);
    }
    int first = 0;
    for (int i = 0; i < 40000; ++i)
        first += ReliableRandom::NextEnumWeighted<Kind>(std::vector<int>{1, 3}) == Kind::low;
    // Weights 1 and 3 give low one draw in four, so 10000 of 40000.
    EXPECT_NEAR(first, 10000, 400);

    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) {
        switch (ReliableRandom::NextEnum<Kind>()) {
            case Kind::low: ++counts[0]; break;
            case Kind::middle: ++counts[1]; break;
            case Kind::high: ++counts[2]; break;
        }
    }
    for (const int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST_F(ReliableRandomTest, WeightsBeyondTheValuesAreAnIndexError) {
    // All the weight sits at index 3, one past the last of the three values, so no value can
    // answer the draw.
    EXPECT_THROW(ReliableRandom::NextEnumWeighted<Kind>(std::vector<int>{0, 0, 0, 4}), base::IndexOutOfRangeException);
}

TEST_F(ReliableRandomTest, DrawsFromSeveralThreadsStayInRange) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::thread> threads;
    std::array<bool, 4> ok{};
    for (std::size_t t = 0; t < ok.size(); ++t) {
        // The index is captured by value because the loop changes t while the threads run. Each
        // thread writes its own element of ok, so the array needs no lock.
        threads.emplace_back([&ok, t] {
            bool inRange = true;
            for (int i = 0; i < 5000; ++i) {
                const int draw = ReliableRandom::Next(-10, 10);
                const double d = ReliableRandom::NextDouble(Distribution::exponentialDown, 2.0);
                inRange = inRange && draw >= -10 && draw <= 10 && d >= 0.0 && d <= 1.0;
            }
            ok[t] = inRange;
        });
    }
    // Joining first makes the threads' writes visible to the checks below and keeps ok alive until
    // the last of them is done.
    for (std::thread& thread : threads) thread.join();
    for (const bool inRange : ok) EXPECT_TRUE(inRange);
}

}  // namespace
