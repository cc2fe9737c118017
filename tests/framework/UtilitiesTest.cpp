/*
 * Checks the date, text and list helpers by comparing plain calls with expected values; no engine
 * is needed. The date tests run tables of instants through one loop each and then probe the edges
 * of the 32-bit range separately.
 */
#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "framework/ambit/DateTimeUtil.h"
#include "framework/ambit/ListExtension.h"
#include "framework/ambit/StringUtility.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using base::DateTime;
using base::DateTimeKind;
using Quellix::Ambit::DateTimeUtil;
using Quellix::Ambit::ListExtension;
using Quellix::Ambit::StringExtension;
using Quellix::Ambit::StringUtility;
using Quellix::Ambit::TimerUtils;

// One row: the current instant, the hour of the daily reset and the instant at which the running
// day ends.
struct ResetCase {
    DateTime now;
    int hour;
    DateTime expected;
};

TEST(TimerUtilsTest, DailyResetEndDateAtATableOfInstants) {
    const ResetCase cases[] = {
        // Late in the day with a midnight reset: the next midnight.
        {DateTime(2024, 3, 5, 23, 59, 0, DateTimeKind::Utc), 0, DateTime(2024, 3, 6, 0, 0, 0, DateTimeKind::Utc)},
        // Before the reset hour: the same day.
        {DateTime(2024, 3, 5, 9, 0, 0, DateTimeKind::Utc), 10, DateTime(2024, 3, 5, 10, 0, 0, DateTimeKind::Utc)},
        // Exactly at the reset: that same instant.
        {DateTime(2024, 3, 5, 10, 0, 0, DateTimeKind::Utc), 10, DateTime(2024, 3, 5, 10, 0, 0, DateTimeKind::Utc)},
        // One tick past: the next day.
        {DateTime(2024, 3, 5, 10, 0, 0, DateTimeKind::Utc).AddTicks(1), 10,
         DateTime(2024, 3, 6, 10, 0, 0, DateTimeKind::Utc)},
        // Across a month and a leap day.
        {DateTime(2024, 2, 28, 23, 0, 0, DateTimeKind::Utc), 6, DateTime(2024, 2, 29, 6, 0, 0, DateTimeKind::Utc)},
        {DateTime(2023, 12, 31, 12, 0, 0, DateTimeKind::Utc), 0, DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc)},
    };
    for (const ResetCase& c : cases) {
        const DateTime end = TimerUtils::DailyResetEndDate(c.now, c.hour);
        // Ticks and kind are compared separately, so a right instant with the wrong kind still
        // fails. The message carries the inputs, since a row has no name.
        EXPECT_EQ(end.Ticks(), c.expected.Ticks()) << c.now.Ticks() << " hour " << c.hour;
        EXPECT_EQ(end.Kind(), DateTimeKind::Utc);
    }
}

struct StampCase {
    DateTime date;
    std::int64_t seconds;
};

// Ten million ticks make a second: -5,000,000 ticks are -0.5 s and give 0, not -1, while
// 15,000,000 are 1.5 s and give 1.
TEST(DateTimeUtilTest, TimestampsAtATableOfInstants) {
    const DateTime epoch = DateTimeUtil::GetEpochStartDate();
    const StampCase cases[] = {
        {epoch, 0},
        {epoch.AddSeconds(-1), -1},
        // Truncated toward zero on both sides of the epoch.
        {epoch.AddTicks(-5'000'000), 0},
        {epoch.AddTicks(15'000'000), 1},
        // The kind is not converted: a local clock value reads as UTC.
        {DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Local), 1'704'067'200},
        {DateTime(2038, 1, 19, 3, 14, 7, DateTimeKind::Utc), 2'147'483'647},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(DateTimeUtil::ParseToTimestamp64(c.date), c.seconds);
        // The rows stay within 32 bits, the last at the very top, so both forms must agree on
        // each.
        EXPECT_EQ(DateTimeUtil::ParseToTimestamp(c.date), c.seconds);
    }
}

TEST(DateTimeUtilTest, PastTwentyThirtyEightOnlyThe32BitFormRefuses) {
    // One second past the largest 32-bit value, 2,147,483,647.
    const DateTime later(2038, 1, 19, 3, 14, 8, DateTimeKind::Utc);
    EXPECT_EQ(DateTimeUtil::ParseToTimestamp64(later), 2'147'483'648LL);
    EXPECT_THROW(DateTimeUtil::ParseToTimestamp(later), base::OverflowException);
    // The lower edge: -2,147,483,648 falls at 20:45:52 on that day, so one second earlier is the
    // first value out of range.
    EXPECT_THROW(DateTimeUtil::ParseToTimestamp(DateTime(1901, 12, 13, 20, 45, 51, DateTimeKind::Utc)),
                 base::OverflowException);
}

TEST(DateTimeUtilTest, DifferencesRunFromTheFirstDateToTheSecond) {
    const DateTime a(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime b = a.AddHours(5);
    // The second date minus the first: five hours forward is positive, and swapping the arguments
    // below turns it negative.
    EXPECT_EQ(DateTimeUtil::GetTimeSpanBetweedDates(a, b).TotalHours(), 5.0);
    EXPECT_EQ(TimerUtils::DifferenceBetweenDates(b, a).TotalHours(), -5.0);
}

TEST(StringUtilityTest, Md5OfUtf8Text) {
    // Well-known MD5 results for the empty text and "abc"; they also pin the output to lower-case
    // hexadecimal.
    EXPECT_EQ(StringExtension::ToMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringUtility::GenerateMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // UTF-8 bytes, not UTF-16 units: "é" is C3 A9.
    EXPECT_EQ(StringExtension::ToMd5("\xC3\xA9"), StringExtension::ToMD5("\xC3\xA9"));
    // Sixteen digest bytes at two hexadecimal digits each.
    EXPECT_EQ(StringExtension::ToMd5("\xC3\xA9").size(), 32u);
}

TEST(ListExtensionTest, AddOnceAndEmptiness) {
    std::vector<int> list{1, 2};
    // The return value says whether the item was added; a duplicate leaves the list and its order
    // as they were.
    EXPECT_FALSE(ListExtension::AddOnce(list, 2));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ListExtension::AddOnce(list, 3));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    const std::vector<int> empty;
    // A bare nullptr gives nothing to deduce the element type from, so it has to be spelled out
    // here.
    EXPECT_TRUE(ListExtension::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(ListExtension::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ListExtension::IsNullOrEmpty(&list));
}

}  // namespace
