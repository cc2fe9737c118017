/*
 * Checks base::Round on doubles and floats: to whole numbers under each of five midpoint modes, to
 * a given number of decimals, and with arguments it must refuse. Results are compared exactly
 * rather than within a tolerance, so a change in the last bit of the arithmetic fails a test.
 */
#include "base/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Exceptions.h"

namespace {

using base::MidpointRounding;
using base::Round;

TEST(Rounding, WholeNumbersHalfToEvenByDefault) {
    struct Case {
        double value, toEven, awayFromZero, toZero, down, up;
    };
    // The directed modes act on every fraction, not just on halves: 2.7 goes to 2 under ToZero.
    // 2.4999999999999996 is the double just below 2.5, so adding 0.5 and flooring would wrongly
    // give 3. At 4503599627370497, which is 2^52 + 1, doubles are 1 apart, and adding 0.5 could
    // move the value to its even neighbour.
    const Case cases[] = {
        {2.5, 2, 3, 2, 2, 3},
        {3.5, 4, 4, 3, 3, 4},
        {-2.5, -2, -3, -2, -3, -2},
        {0.5, 0, 1, 0, 0, 1},
        {1.5, 2, 2, 1, 1, 2},
        {2.7, 3, 3, 2, 2, 3},
        {-2.7, -3, -3, -2, -3, -2},
        {2.4999999999999996, 2, 2, 2, 2, 3},
        {4503599627370497.0, 4503599627370497.0, 4503599627370497.0, 4503599627370497.0, 4503599627370497.0,
         4503599627370497.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.value), c.toEven) << c.value;
        EXPECT_EQ(Round(c.value, MidpointRounding::AwayFromZero), c.awayFromZero) << c.value;
        EXPECT_EQ(Round(c.value, MidpointRounding::ToZero), c.toZero) << c.value;
        EXPECT_EQ(Round(c.value, MidpointRounding::ToNegativeInfinity), c.down) << c.value;
        EXPECT_EQ(Round(c.value, MidpointRounding::ToPositiveInfinity), c.up) << c.value;
    }
    // Negative zero compares equal to zero, so only the sign bit shows that the sign survived.
    EXPECT_TRUE(std::signbit(Round(-0.5)));
    EXPECT_TRUE(std::signbit(Round(-0.4, MidpointRounding::AwayFromZero)));
    EXPECT_TRUE(std::isnan(Round(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Round(2.5f), 2.0f);
    EXPECT_EQ(Round(-3.5f), -4.0f);
    EXPECT_EQ(Round(2.5f, MidpointRounding::AwayFromZero), 3.0f);
}

TEST(Rounding, DigitsScaleInTheValuesOwnPrecision) {
    EXPECT_EQ(Round(0.125, 2), 0.12);
    EXPECT_EQ(Round(0.125, 2, MidpointRounding::AwayFromZero), 0.13);
    EXPECT_EQ(Round(1.005, 2, MidpointRounding::AwayFromZero), 1.0);  // 1.005 x 100 is 100.49999...
    // 1.45 is stored slightly below its decimal value, but times 10 it rounds to exactly 14.5: a
    // tie, which goes to the even 14 here and to 15 on the next line.
    EXPECT_EQ(Round(1.45, 1), 1.4);
    EXPECT_EQ(Round(1.45, 1, MidpointRounding::AwayFromZero), 1.5);
    EXPECT_EQ(Round(-1.45, 1, MidpointRounding::AwayFromZero), -1.5);
    EXPECT_EQ(Round(3.14159, 0), 3.0);
    EXPECT_EQ(Round(3.14159, 4), 3.1416);
    EXPECT_EQ(Round(1e16 + 2, 2), 1e16 + 2);  // too large to have decimals: unchanged
    EXPECT_EQ(Round(0.125f, 2), 0.12f);
    EXPECT_EQ(Round(2.345f, 2, MidpointRounding::AwayFromZero), 2.35f);
}

TEST(Rounding, DigitsOutOfRangeAreArgumentErrors) {
    try {
        Round(1.0, 16);
        FAIL() << "no exception";
    } catch (const base::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "digits");
        EXPECT_STREQ(e.what(), "Rounding digits must be between 0 and 15, inclusive. (Parameter 'digits')");
    }
    EXPECT_THROW(Round(1.0, -1), base::ArgumentOutOfRangeException);
    // A float accepts fewer digits than a double: 7 is already out of range.
    EXPECT_THROW(Round(1.0f, 7), base::ArgumentOutOfRangeException);
    EXPECT_THROW(Round(1.0, static_cast<MidpointRounding>(9)), base::ArgumentException);
}

}  // namespace
