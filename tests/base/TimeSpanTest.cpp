/*
 * Checks base::TimeSpan, a signed duration held as a 64-bit count of ticks, 10,000,000 to the
 * second. The tests build spans from units or parts, read them back as parts, totals and text, and
 * push arithmetic past both ends of the range. Out-of-range results must throw instead of
 * wrapping, and the type of exception depends on whether an argument or a computed duration is at
 * fault.
 */
#include "base/TimeSpan.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "base/Exceptions.h"

namespace {

using base::TimeSpan;

TEST(TimeSpan, FromUnitsKeepEveryTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    // 0.00015 ms is 1.5 ticks. Dropping the fraction gives 1, and -1 for the negative value below,
    // where rounding down would give -2.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00015).Ticks(), 1);  // truncated toward zero
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.00015).Ticks(), -1);
    EXPECT_EQ(TimeSpan::FromMinutes(1).Ticks(), TimeSpan::TicksPerMinute);
    EXPECT_EQ(TimeSpan::FromHours(-2).Ticks(), -2 * TimeSpan::TicksPerHour);
    EXPECT_EQ(TimeSpan::FromDays(0.5).Ticks(), TimeSpan::TicksPerDay / 2);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), base::ArgumentException);
    try {
        TimeSpan::FromDays(1e300);
        FAIL() << "no exception";
    } catch (const base::OverflowException& e) {
        EXPECT_STREQ(e.what(), "TimeSpan overflowed because the duration is too long.");
    }
}

TEST(TimeSpan, PartsAndTotals) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    const TimeSpan negative = -TimeSpan(2, 3, 4);
    // The parts of a negative span each carry the sign, so they still add up to the whole.
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).TotalMilliseconds(), 1500.0);
    EXPECT_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
    // The largest tick count is 922337203685477.5807 ms. A double could hold part of that
    // fraction, yet the total stops at the whole millisecond.
    EXPECT_EQ(TimeSpan::MaxValue().TotalMilliseconds(), 922337203685477.0);
    EXPECT_THROW(TimeSpan(INT_MAX, 0, 0), base::ArgumentOutOfRangeException);
    // MaxValue has 10,675,199 whole days, so this is the first day count that cannot fit.
    EXPECT_THROW(TimeSpan(10'675'200, 0, 0, 0), base::ArgumentOutOfRangeException);
}

TEST(TimeSpan, ArithmeticChecksTheRange) {
    EXPECT_EQ(TimeSpan::FromSeconds(1) + TimeSpan::FromSeconds(2), TimeSpan::FromSeconds(3));
    EXPECT_EQ(TimeSpan::FromSeconds(1) - TimeSpan::FromSeconds(2), TimeSpan::FromSeconds(-1));
    EXPECT_EQ((TimeSpan::FromSeconds(1) * 1.5).Ticks(), 15'000'000);
    EXPECT_EQ((TimeSpan::FromSeconds(1) / 4).Ticks(), 2'500'000);
    // Scaling rounds to the nearest tick, unlike the From functions, which truncate.
    EXPECT_EQ((TimeSpan(10'000'000) * 2.5e-7).Ticks(), 2);  // 2.5 ticks: half to even
    EXPECT_EQ(TimeSpan::FromSeconds(3) / TimeSpan::FromSeconds(2), 1.5);
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), base::OverflowException);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), base::OverflowException);
    // The minimum is -2^63 ticks and the maximum 2^63 - 1, so the minimum has no positive
    // counterpart. Duration and Negate must both detect this before negating.
    EXPECT_THROW(TimeSpan::MinValue().Duration(), base::OverflowException);
    try {
        TimeSpan::MinValue().Negate();
        FAIL() << "no exception";
    } catch (const base::OverflowException& e) {
        EXPECT_STREQ(e.what(), "Negating the minimum value of a twos complement number is invalid.");
    }
    EXPECT_TRUE(TimeSpan(1) < TimeSpan(2));
    EXPECT_EQ(TimeSpan::Compare(TimeSpan(3), TimeSpan(2)), 1);
}

TEST(TimeSpan, TextForms) {
    struct Case {
        TimeSpan span;
        const char* format;
        const char* expected;
    };
    // An empty format, "c" and "T" give the same form, which leaves out zero days and a zero
    // fraction but otherwise writes seven decimals. "g" also leaves out zero days, and trims the
    // hour's leading zero and the fraction's trailing ones. "G" writes days and seven decimals
    // even when they are zero. The last row ends in 808, one tick more than a positive span can
    // hold, so formatting cannot simply negate the span first.
    const Case cases[] = {
        {TimeSpan(1, 2, 3), "", "01:02:03"},
        {TimeSpan(0), "c", "00:00:00"},
        {TimeSpan(1, 2, 3, 4, 5), "c", "1.02:03:04.0050000"},
        {-TimeSpan(1, 2, 3, 4, 5), "c", "-1.02:03:04.0050000"},
        {TimeSpan::FromMilliseconds(1.5), "T", "00:00:00.0015000"},
        {TimeSpan(1, 2, 3, 4, 5), "g", "1:2:03:04.005"},
        {TimeSpan(0, 2, 3), "g", "0:02:03"},
        {-TimeSpan(0, 2, 3), "g", "-0:02:03"},
        {TimeSpan(1, 2, 3, 4, 5), "G", "1:02:03:04.0050000"},
        {TimeSpan(0, 2, 3), "G", "0:00:02:03.0000000"},
        {TimeSpan::MaxValue(), "c", "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "c", "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.span.ToString(c.format), c.expected) << c.expected;
    EXPECT_THROW(TimeSpan(1).ToString("hh:mm"), base::FormatException);
}

}  // namespace
