// The debug overlay's statistics: averages, maxima and deviations over the
// ring of newest samples, in each unit's display form.

#include "framework/telemon/Statistics.h"

#include <gtest/gtest.h>

namespace Quellix::Telemon {
namespace {

TEST(StatisticsTest, TheDeviationCoversTheNewestSamplesTheRingHolds) {
    Statistics stats(3, ProfilerMarkerDataUnit::Count);
    EXPECT_EQ(stats.DisplayString(), "0,0,0,0,0,0,0");
    stats.Record(2);
    // Only one sample has been recorded, so the two zeros are empty slots; taking them as samples
    // would give a deviation above 0.
    EXPECT_EQ(stats.overallStats.Stdev({2, 0, 0}), 0.0) << "one sample has no deviation";
    for (const double value : {4.0, 4.0, 4.0, 5.0}) stats.Record(value);
    // Overall: five samples, average 3.8, maximum 5; the ring holds 4, 4, 5: deviation 0.577.
    EXPECT_EQ(stats.DisplayString(), "5,4,5,1,0,0,0");
    // The average is 19 / 5 over all the samples. The deviation divides by n - 1: the squares
    // about 4.333 sum to 0.667, and the root of 0.667 / 2 is 0.577. The cut at ten characters
    // drops its later digits.
    EXPECT_EQ(stats.ToString().substr(0, 10), "3.8|5|0.57");
    EXPECT_EQ(stats.LastSample(), 5.0);
}

TEST(StatisticsTest, UnitsConvertForDisplay) {
    struct Case {
        ProfilerMarkerDataUnit unit;
        double value;
        std::int32_t shown;
    };
    // Results are rounded: 2.6 million bytes show as 3, 1.4 million nanoseconds as 1, and 0.254 as
    // 25 percent. An undefined unit shows 0 whatever the value.
    const Case cases[] = {
        {ProfilerMarkerDataUnit::Bytes, 2'600'000, 3},     {ProfilerMarkerDataUnit::TimeNanoseconds, 1'400'000, 1},
        {ProfilerMarkerDataUnit::Count, 7.5, 8},           {ProfilerMarkerDataUnit::Percent, 0.254, 25},
        {ProfilerMarkerDataUnit::Undefined, 1'000'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_EQ(SampleStats::ConvertNumericForDisplay(c.unit, c.value), c.shown);
    }
    SampleStats bytes;
    for (const double value : {1e6, 3e6}) bytes.Record(value);
    const DisplayNumerics shown = bytes.DisplayNumericsConversion(ProfilerMarkerDataUnit::Bytes, {3e6, 1e6});
    EXPECT_EQ(shown.average, 2);
    EXPECT_EQ(shown.maximum, 3);
    // The samples lie 1e6 either side of the mean, so the deviation is the root of 2e12 / 1, about
    // 1414214. It is scaled by a thousand, where the average and maximum are scaled by a million.
    EXPECT_EQ(shown.deviation, 1414) << "the deviation in thousands";
}

}  // namespace
}  // namespace Quellix::Telemon
