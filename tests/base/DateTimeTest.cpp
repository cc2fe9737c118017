/*
 * Checks base::DateTime from its calendar parts through arithmetic, formatting and binary forms to
 * time zones and parsing. Expected errors go through ErrorOf, which turns an exception into text
 * so that its type, message and parameter name are compared in one step. Tests whose results
 * depend on the local zone run in the CentralEuropeanTime fixture, which changes the process-wide
 * TZ variable and puts it back. Tests that need a known current time install a FixedClock for the
 * length of a scope. Equality of two values ignores their kind, so the kind is checked separately
 * where it matters.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "base/Exceptions.h"
#include "base/NumberFormat.h"
#include "tests/support/BrowserBuild.h"

namespace base {
// Readable values in failure messages.
void PrintTo(const DateTime& value, std::ostream* os) { *os << value.ToString("O"); }
}  // namespace base

namespace {

using base::DateTime;
using base::DateTimeKind;
using base::DateTimeStyles;
using base::TimeSpan;

// Central European time, with the daylight-saving rule written out so that
// the test needs no zone database: +1, and +2 from the last Sunday of March
// 02:00 to the last Sunday of October 03:00.
class CentralEuropeanTime : public ::testing::Test {
protected:
    void SetUp() override {
        VORNAK_SKIP_IN_BROWSER_BUILD("TZ does not set the zone there");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        // POSIX writes offsets as hours west of Greenwich, so CET-1 means UTC+1, and CEST defaults
        // to one hour more. M3.5.0 is the last Sunday (week 5, day 0) of March at the default
        // 02:00, and the /3 moves the October change to 03:00.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // Makes the C library read the changed variable, and TearDown needs the same call after
        // restoring it.
        tzset();
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // An unset TZ selects the system's zone, which an empty one need not do, so the two
            // are kept apart by the optional.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// A clock source for the duration of a test.
class FixedClock {
public:
    // Installing the source returns the one it replaces, which the destructor puts back. The
    // source is already active before the body stores the ticks, so nothing may read the clock in
    // between.
    explicit FixedClock(std::int64_t utcTicks) : previous_(DateTime::SetClockSource(&Read)) { ticks_ = utcTicks; }
    ~FixedClock() { DateTime::SetClockSource(previous_); }
    // A copy would restore the previous source a second time, possibly while another clock is in
    // use.
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    static std::int64_t Read() { return ticks_; }
    // Read has no object to work on, so the time is static. All instances share it, so two clocks
    // alive at once would show the same time.
    static inline std::int64_t ticks_ = 0;
    DateTime::ClockSource previous_;
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Returns a fixed text when nothing is thrown, so a missing exception appears as a readable
// mismatch. Exceptions not derived from base::Exception pass through to the test framework.
std::string ErrorOf(auto call) {
    try {
        call();
    } catch (const base::Exception& e) {
        return e.ToString();
    }
    return "no error";
}

TEST(DateTime, PartsOfATime) {
    const DateTime value(2024, 2, 29, 13, 45, 30, 123);
    EXPECT_EQ(value.Year(), 2024);
    EXPECT_EQ(value.Month(), 2);
    EXPECT_EQ(value.Day(), 29);
    EXPECT_EQ(value.Hour(), 13);
    EXPECT_EQ(value.Minute(), 45);
    EXPECT_EQ(value.Second(), 30);
    EXPECT_EQ(value.Millisecond(), 123);
    EXPECT_EQ(value.DayOfWeek(), base::DayOfWeek::Thursday);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(value.DayOfYear(), 60);
    EXPECT_EQ(value.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(value.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 13, 45, 30, 123));
    // Ticks are 100 ns units counted from 0001-01-01. 738,885 days lie before 2024, and at
    // 864,000,000,000 ticks a day they give this number.
    EXPECT_EQ(Utc(2024, 1, 1).Ticks(), 638'396'640'000'000'000);
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), base::DayOfWeek::Monday);
    const DateTime last = DateTime::MaxValue();
    EXPECT_EQ(last.Year(), 9999);
    EXPECT_EQ(last.Month(), 12);
    EXPECT_EQ(last.Day(), 31);
    EXPECT_EQ(last.DayOfYear(), 365);
    // 2000 and 1600 each close a 400-year cycle of 146,097 days. The last day has index 146,096,
    // which divided by the 36,524 days of a century gives 4 instead of 3, so the calculation has
    // to cap it or the date would slip into the next year.
    EXPECT_EQ(DateTime(2000, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(1600, 12, 31).Day(), 31);
    // Years divisible by 100 are leap years only when also divisible by 400.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
}

TEST(DateTime, ConstructionChecksTheRange) {
    EXPECT_EQ(ErrorOf([] { DateTime(2023, 2, 29); }),
              "System.ArgumentOutOfRangeException: Year, Month, and Day parameters describe an un-representable "
              "DateTime.");
    EXPECT_EQ(ErrorOf([] { DateTime(10000, 1, 1); }),
              "System.ArgumentOutOfRangeException: Year, Month, and Day parameters describe an un-representable "
              "DateTime.");
    EXPECT_EQ(ErrorOf([] { DateTime(2024, 1, 1, 24, 0, 0); }),
              "System.ArgumentOutOfRangeException: Hour, Minute, and Second parameters describe an "
              "un-representable DateTime.");
    // The millisecond has a check and a message of its own, which names the parameter, unlike the
    // shared message for hour, minute and second.
    EXPECT_EQ(ErrorOf([] { DateTime(2024, 1, 1, 0, 0, 0, 1000); }),
              "System.ArgumentOutOfRangeException: Valid values are between 0 and 999, inclusive. (Parameter "
              "'millisecond')");
    EXPECT_EQ(ErrorOf([] { DateTime(-1); }),
              "System.ArgumentOutOfRangeException: Ticks must be between DateTime.MinValue.Ticks and "
              "DateTime.MaxValue.Ticks. (Parameter 'ticks')");
    // MaxTicks itself is still valid, so the first refused value is one above it.
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), base::ArgumentOutOfRangeException);
}

TEST(DateTime, Arithmetic) {
    // When the target month is too short the day falls back to its last one, so 31 January plus a
    // month is 29 February. Going back 15 months from March 2024 crosses two year ends to December
    // 2022, which has a 31st to keep.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-15), DateTime(2022, 12, 31));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 1, 1, 10, 0, 0).AddMonths(13), DateTime(2025, 2, 1, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1.5), DateTime(2024, 1, 2, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1).AddHours(-1), DateTime(2023, 12, 31, 23, 0, 0));
    // The added amount is rounded to whole milliseconds, half away from zero.
    const DateTime start(2024, 1, 1);
    EXPECT_EQ((start.AddSeconds(0.0004) - start).Ticks(), 0);
    EXPECT_EQ((start.AddSeconds(0.0005) - start).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((start.AddMilliseconds(-0.5) - start).Ticks(), -TimeSpan::TicksPerMillisecond);
    // The amount is 12,345 ticks, yet only 10,000 are added. AddTicks is the way to add less than
    // a millisecond.
    EXPECT_EQ((start.AddMilliseconds(1.2345) - start).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((start.AddTicks(7) - start).Ticks(), 7);
    EXPECT_EQ(start + TimeSpan::FromHours(2), DateTime(2024, 1, 1, 2, 0, 0));
    EXPECT_EQ(start - TimeSpan::FromHours(2), DateTime(2023, 12, 31, 22, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
    // Kinds are kept by arithmetic and ignored by comparison.
    EXPECT_EQ(Utc(2024, 1, 1).AddDays(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Utc(2024, 1, 1), DateTime(2024, 1, 1, DateTimeKind::Local));
    EXPECT_TRUE(DateTime(2024, 1, 1) < Utc(2024, 1, 2));
    EXPECT_EQ(DateTime::Compare(Utc(2024, 1, 2), DateTime(2024, 1, 1)), 1);

    const std::string arithmetic =
        "System.ArgumentOutOfRangeException: The added or subtracted value results in an un-representable "
        "DateTime.";
    // The message is the same for each operation, but the parameter name follows the one that was
    // called: value, t or months.
    EXPECT_EQ(ErrorOf([] { DateTime::MaxValue().AddTicks(1); }), arithmetic + " (Parameter 'value')");
    EXPECT_EQ(ErrorOf([] { DateTime::MinValue() - TimeSpan(1); }), arithmetic + " (Parameter 't')");
    EXPECT_EQ(ErrorOf([] { DateTime(9999, 12, 1).AddMonths(1); }), arithmetic + " (Parameter 'months')");
    // The result, in year 10001, would be out of range as well. The message shows that the size of
    // the argument is checked first, and the same holds for years below.
    EXPECT_EQ(ErrorOf([] { DateTime::MinValue().AddMonths(120'001); }),
              "System.ArgumentOutOfRangeException: Months value must be between +/-120000. (Parameter 'months')");
    EXPECT_EQ(ErrorOf([] { DateTime::MinValue().AddYears(-10'001); }),
              "System.ArgumentOutOfRangeException: Years value must be between +/-10000. (Parameter 'years')");
    // 1e10 days are 8.64e21 ticks, beyond the 64-bit limit of about 9.2e18, so the amount itself
    // is refused rather than the resulting date.
    EXPECT_EQ(ErrorOf([] { DateTime::MinValue().AddDays(1e10); }),
              "System.ArgumentOutOfRangeException: Value to add was out of range. (Parameter 'value')");
}

TEST(DateTime, TextFormats) {
    const DateTime noon = Utc(2024, 5, 1, 12, 30, 0);
    // The extra ticks are 0.1234567 s, with a different digit in each of the seven places, so a
    // cut or shifted fraction shows.
    const DateTime afternoon = DateTime(2024, 5, 1, 13, 5, 9).AddTicks(1'234'567);
    struct Case {
        DateTime value;
        const char* format;
        const char* expected;
    };
    // A single letter is a standard format and an empty text means G, while a leading % makes a
    // lone letter a custom one: M gives "May 01" but %M gives "5". Fractions are cut, not rounded.
    // F drops trailing zeros and, when nothing is left, the point before it too, so ss.FFF gives
    // "09" where ss.fff gives "09.000".
    const Case cases[] = {
        {noon, "O", "2024-05-01T12:30:00.0000000Z"},
        {DateTime(2024, 5, 1, 12, 30, 0), "o", "2024-05-01T12:30:00.0000000"},
        {DateTime::MaxValue(), "O", "9999-12-31T23:59:59.9999999"},
        {DateTime(12, 3, 4), "O", "0012-03-04T00:00:00.0000000"},
        {noon, "", "05/01/2024 12:30:00"},
        {noon, "G", "05/01/2024 12:30:00"},
        {noon, "g", "05/01/2024 12:30"},
        {noon, "d", "05/01/2024"},
        {noon, "D", "Wednesday, 01 May 2024"},
        {noon, "f", "Wednesday, 01 May 2024 12:30"},
        {noon, "F", "Wednesday, 01 May 2024 12:30:00"},
        {noon, "s", "2024-05-01T12:30:00"},
        {noon, "u", "2024-05-01 12:30:00Z"},
        {noon, "R", "Wed, 01 May 2024 12:30:00 GMT"},
        {noon, "t", "12:30"},
        {noon, "T", "12:30:00"},
        {noon, "M", "May 01"},
        {noon, "Y", "2024 May"},
        {noon, "yyyy-MM-dd", "2024-05-01"},
        {noon, "HH:mm:ss", "12:30:00"},
        {noon, "yyyy-MM-dd HH:mm:ss", "2024-05-01 12:30:00"},
        {noon, "MM/dd/yyyy HH:mm:ss", "05/01/2024 12:30:00"},
        {afternoon, "dd/MM/yyyy hh:mm:ss tt", "01/05/2024 01:05:09 PM"},
        {DateTime(2024, 5, 1), "hh:mm tt|h t", "12:00 AM|12 A"},
        {afternoon, "d/M/yy H:m:s", "1/5/24 13:5:9"},
        {afternoon, "ddd dddd MMM MMMM", "Wed Wednesday May May"},
        {afternoon, "fff|fffffff|FFF|F", "123|1234567|123|1"},
        {DateTime(2024, 5, 1, 13, 5, 9), "ss.FFF|ss.fff", "09|09.000"},
        {DateTime(2024, 5, 1).AddTicks(1'000'000), "s.FFFFFFF", "0.1"},
        {noon, "'Date:' yyyy \"at\" H\\h", "Date: 2024 at 12h"},
        {noon, "%d|%M|%y", "1|5|24"},
        {DateTime(5, 1, 1), "y|yy|yyy|yyyy|yyyyy", "5|05|005|0005|00005"},
        {noon, "K|z|zz|zzz", "Z|+0|+00|+00:00"},
        {DateTime(2024, 5, 1), "%K", ""},
        {noon, "g", "05/01/2024 12:30"},
        {noon, "gg yyyy", "A.D. 2024"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;

    // Four ways a format is refused: an unknown single letter, more than seven fraction digits, a
    // quote that is never closed, and a % with no letter to apply to.
    EXPECT_EQ(ErrorOf([&] { noon.ToString("Q"); }),
              "System.FormatException: Input string was not in a correct format.");
    EXPECT_EQ(ErrorOf([&] { noon.ToString("ffffffff"); }),
              "System.FormatException: Input string was not in a correct format.");
    EXPECT_EQ(ErrorOf([&] { noon.ToString("'abc"); }),
              "System.FormatException: Cannot find a matching quote character for the character '''.");
    EXPECT_EQ(ErrorOf([&] { noon.ToString("%%"); }),
              "System.FormatException: Input string was not in a correct format.");
    // AppendTo keeps what the string already holds.
    std::string out = "at ";
    noon.AppendTo(out, "HH:mm");
    EXPECT_EQ(out, "at 12:30");
}

TEST(DateTime, BinaryAndUnixForms) {
    // 2024-01-01 00:00:00 UTC: its ticks with the UTC flag in bit 62.
    EXPECT_EQ(base::ToString(Utc(2024, 1, 1).ToBinary(), "X16"), "48DC0A5C9900C000");
    const DateTime back = DateTime::FromBinary(0x48DC0A5C9900C000);
    EXPECT_EQ(back, Utc(2024, 1, 1));
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromBinary(DateTime(2024, 1, 1).ToBinary()).Kind(), DateTimeKind::Unspecified);
    // The two kind bits are clear here, but the remaining 62 bits hold about 4.6e18, above
    // MaxTicks at about 3.16e18.
    EXPECT_THROW(DateTime::FromBinary(0x3FFF'FFFF'FFFF'FFFF), base::ArgumentException);

    EXPECT_EQ(DateTime::UnixEpoch(), Utc(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(0), DateTime::UnixEpoch());
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1'714'566'600'000), Utc(2024, 5, 1, 12, 30, 0));
    EXPECT_EQ(Utc(2024, 5, 1, 12, 30, 0).ToUnixTimeSeconds(), 1'714'566'600);
    // The 5 ticks are less than a millisecond and are dropped.
    EXPECT_EQ(Utc(2024, 5, 1, 12, 30, 0).AddTicks(5).ToUnixTimeMilliseconds(), 1'714'566'600'000);
    // Half a second before the epoch is -0.5 s, and plain integer division would give 0.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);  // rounded down
    // One second past 9999-12-31 23:59:59, the last second that can be represented.
    EXPECT_EQ(ErrorOf([] { DateTime::FromUnixTimeSeconds(253'402'300'800); }),
              "System.ArgumentOutOfRangeException: Valid values are between -62135596800 and 253402300799, "
              "inclusive. (Parameter 'seconds')");
}

TEST(DateTime, ClockSourceIsPluggable) {
    // The 42 ticks show that the clock's reading is passed on at full precision.
    const std::int64_t ticks = Utc(2024, 5, 1, 12, 30, 0).Ticks() + 42;
    {
        const FixedClock clock(ticks);
        EXPECT_EQ(DateTime::UtcNow().Ticks(), ticks);
        EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
        EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
        // Holds in whatever zone the machine uses, since the conversion to local time is undone
        // again.
        EXPECT_EQ(DateTime::Now().ToUniversalTime().Ticks(), ticks);
        // Each side reads the clock, and only a fixed one rules out midnight falling between the
        // two readings.
        EXPECT_EQ(DateTime::Today(), DateTime::Now().Date());
    }
    // Back on the system clock.
    EXPECT_GT(DateTime::UtcNow(), Utc(2024, 1, 1));
}

TEST_F(CentralEuropeanTime, LocalTimeFollowsDaylightSaving) {
    const DateTime winter = Utc(2024, 1, 15, 12, 0, 0).ToLocalTime();
    EXPECT_EQ(winter, DateTime(2024, 1, 15, 13, 0, 0));
    EXPECT_EQ(winter.Kind(), DateTimeKind::Local);
    EXPECT_FALSE(winter.IsDaylightSavingTime());
    const DateTime summer = Utc(2024, 7, 15, 12, 0, 0).ToLocalTime();
    EXPECT_EQ(summer, DateTime(2024, 7, 15, 14, 0, 0));
    EXPECT_TRUE(summer.IsDaylightSavingTime());
    EXPECT_EQ(summer.UtcOffset(), TimeSpan::FromHours(2));
    // Clocks go forward at 02:00 local on 2024-03-31.
    EXPECT_EQ(Utc(2024, 3, 31, 0, 59, 59).ToLocalTime(), DateTime(2024, 3, 31, 1, 59, 59));
    // One second of UTC later the local reading jumps from 01:59:59 to 03:00:00.
    EXPECT_EQ(Utc(2024, 3, 31, 1, 0, 0).ToLocalTime(), DateTime(2024, 3, 31, 3, 0, 0));
    // A reading in the gap takes the standard offset.
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0).ToUniversalTime(), Utc(2024, 3, 31, 1, 30, 0));
    // Clocks go back at 03:00 local on 2024-10-27: 02:30 happens twice.
    const DateTime firstHalf = Utc(2024, 10, 27, 0, 30, 0).ToLocalTime();
    const DateTime secondHalf = Utc(2024, 10, 27, 1, 30, 0).ToLocalTime();
    EXPECT_EQ(firstHalf, DateTime(2024, 10, 27, 2, 30, 0));
    // Two instants an hour apart give equal values, because comparison looks at the reading alone.
    // The value also remembers which pass it came from, and the daylight-saving flag, the
    // conversion back and the printed offset below all depend on that.
    EXPECT_EQ(secondHalf, DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_TRUE(firstHalf.IsDaylightSavingTime());
    EXPECT_FALSE(secondHalf.IsDaylightSavingTime());
    EXPECT_EQ(firstHalf.ToUniversalTime(), Utc(2024, 10, 27, 0, 30, 0));
    EXPECT_EQ(secondHalf.ToUniversalTime(), Utc(2024, 10, 27, 1, 30, 0));
    EXPECT_EQ(firstHalf.ToString("O"), "2024-10-27T02:30:00.0000000+02:00");
    EXPECT_EQ(secondHalf.ToString("O"), "2024-10-27T02:30:00.0000000+01:00");
    // A repeated reading without that memory is standard time.
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0).ToUniversalTime(), Utc(2024, 10, 27, 1, 30, 0));
    // Unspecified counts as local one way and as UTC the other.
    EXPECT_EQ(DateTime(2024, 1, 15, 13, 0, 0).ToUniversalTime(), Utc(2024, 1, 15, 12, 0, 0));
    // Noon without a kind is taken as UTC here and becomes 13:00, while the line above takes 13:00
    // as local and returns to noon.
    EXPECT_EQ(DateTime(2024, 1, 15, 12, 0, 0).ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
    // Conversions stop at the ends of the range.
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());
    // Adding the zone's hour would pass the last tick, so the value stays at the maximum. In the
    // same way, MinValue is not moved an hour below the range.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
    // The kind is unspecified, yet zzz prints the local offset, whereas K prints nothing for such
    // a value.
    EXPECT_EQ(DateTime(2024, 1, 15, 13, 0, 0).ToString("zzz"), "+01:00");
    EXPECT_EQ(summer.ToString("K|z"), "+02:00|+2");
}

TEST_F(CentralEuropeanTime, LocalBinaryFormStoresTheInstant) {
    const DateTime local = Utc(2024, 7, 15, 12, 0, 0).ToLocalTime();
    const std::int64_t data = local.ToBinary();
    // The top two bits carry the kind: binary 10 stands for local, 01 for UTC and 00 for
    // unspecified.
    EXPECT_EQ(static_cast<std::uint64_t>(data) >> 62, 2u);
    // The low 62 bits hold the UTC ticks for 12:00, not the local reading of 14:00, so reading
    // them back involves the zone of the machine that reads.
    EXPECT_EQ(data & 0x3FFF'FFFF'FFFF'FFFF, Utc(2024, 7, 15, 12, 0, 0).Ticks());
    const DateTime back = DateTime::FromBinary(data);
    EXPECT_EQ(back, local);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    const DateTime ambiguous = Utc(2024, 10, 27, 0, 30, 0).ToLocalTime();
    // The first of the two 02:30 readings survives, because the stored instant tells which one it
    // was.
    EXPECT_EQ(DateTime::FromBinary(ambiguous.ToBinary()).ToUniversalTime(), Utc(2024, 10, 27, 0, 30, 0));
}

TEST_F(CentralEuropeanTime, RoundTripTextKeepsValueAndKind) {
    // Covers the three kinds, both passes through the repeated hour and the two ends of the range.
    const DateTime values[] = {
        Utc(2024, 5, 1, 12, 30, 0).AddTicks(1'234'567),
        DateTime(2024, 5, 1, 12, 30, 0),
        Utc(2024, 7, 15, 12, 0, 0).ToLocalTime(),
        Utc(2024, 10, 27, 0, 30, 0).ToLocalTime(),
        Utc(2024, 10, 27, 1, 30, 0).ToLocalTime(),
        DateTime::MinValue(),
        DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc),
    };
    for (const DateTime& value : values) {
        const std::string text = value.ToString("O");
        const DateTime back = DateTime::ParseExact(text, "O", DateTimeStyles::RoundtripKind);
        // Ticks and kind are compared apart because equality ignores the kind. The comparison in
        // UTC then tells the two 02:30 readings from each other, which share both ticks and kind.
        EXPECT_EQ(back.Ticks(), value.Ticks()) << text;
        EXPECT_EQ(back.Kind(), value.Kind()) << text;
        EXPECT_EQ(back.ToUniversalTime(), value.ToUniversalTime()) << text;
        EXPECT_EQ(DateTime::Parse(text, DateTimeStyles::RoundtripKind).Ticks(), value.Ticks()) << text;
    }
    // An offset of another zone comes back as this machine's local time.
    const DateTime fromOffset =
        DateTime::ParseExact("2024-05-01T12:30:00.0000000+05:00", "O", DateTimeStyles::RoundtripKind);
    EXPECT_EQ(fromOffset.Kind(), DateTimeKind::Local);
    // 12:30 at +05:00 is 07:30 UTC, which is 09:30 in summer time here.
    EXPECT_EQ(fromOffset, DateTime(2024, 5, 1, 9, 30, 0));
    DateTime result;
    // The O format demands exactly seven fraction digits, and three are too few.
    EXPECT_FALSE(DateTime::TryParseExact("2024-05-01T12:30:00.000Z", "O", result));
}

TEST_F(CentralEuropeanTime, ParseReadsIso8601AndTheInvariantForm) {
    const auto parse = [](std::string_view text, DateTimeStyles styles = DateTimeStyles::None) {
        return DateTime::Parse(text, styles);
    };
    EXPECT_EQ(parse("2024-05-01"), DateTime(2024, 5, 1));
    EXPECT_EQ(parse("2024-05-01").Kind(), DateTimeKind::Unspecified);
    // White space around the text is ignored, and the seconds may be left out.
    EXPECT_EQ(parse(" 2024-05-01T12:30 "), DateTime(2024, 5, 1, 12, 30, 0));
    EXPECT_EQ(parse("2024-05-01 12:30:15"), DateTime(2024, 5, 1, 12, 30, 15));
    EXPECT_EQ(parse("2024-5-1T7:05:00"), DateTime(2024, 5, 1, 7, 5, 0));
    // Fractions of 1 to 7 digits; an eighth rounds.
    const DateTime base = DateTime(2024, 5, 1, 12, 30, 0);
    EXPECT_EQ(parse("2024-05-01T12:30:00.5"), base.AddTicks(5'000'000));
    EXPECT_EQ(parse("2024-05-01T12:30:00.123"), base.AddTicks(1'230'000));
    EXPECT_EQ(parse("2024-05-01T12:30:00.1234567"), base.AddTicks(1'234'567));
    // 0.123456789 s is 1,234,567.89 ticks, which rounds up to 1,234,568.
    EXPECT_EQ(parse("2024-05-01T12:30:00.123456789"), base.AddTicks(1'234'568));
    // Zones: UTC stays UTC with RoundtripKind or AdjustToUniversal, else becomes local.
    const DateTime utc = parse("2024-05-01T12:30:00Z", DateTimeStyles::RoundtripKind);
    EXPECT_EQ(utc, Utc(2024, 5, 1, 12, 30, 0));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(parse("2024-05-01T12:30:00Z", DateTimeStyles::AdjustToUniversal).Kind(), DateTimeKind::Utc);
    const DateTime local = parse("2024-05-01T12:30:00Z");
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DateTime(2024, 5, 1, 14, 30, 0));
    const DateTime offset = parse("2024-05-01T12:30:00.1234567+02:00", DateTimeStyles::AdjustToUniversal);
    // The offset is subtracted to reach UTC, so 12:30 at +02:00 becomes 10:30 and the fraction is
    // kept.
    EXPECT_EQ(offset, Utc(2024, 5, 1, 10, 30, 0).AddTicks(1'234'567));
    EXPECT_EQ(offset.Kind(), DateTimeKind::Utc);
    // An offset may omit its colon or its minutes. A negative one moves the time forward: 12:30
    // plus 1:30 is 14:00.
    EXPECT_EQ(parse("2024-05-01T12:30:00-0130", DateTimeStyles::AdjustToUniversal), Utc(2024, 5, 1, 14, 0, 0));
    EXPECT_EQ(parse("2024-05-01T12:30:00+05", DateTimeStyles::AdjustToUniversal), Utc(2024, 5, 1, 7, 30, 0));
    // Texts without a zone and the Assume styles.
    EXPECT_EQ(parse("2024-05-01T12:30:00", DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal).Kind(),
              DateTimeKind::Utc);
    // AssumeUniversal only says how to read the text. Without AdjustToUniversal the result is
    // still converted to local time, so 12:30 becomes 14:30.
    EXPECT_EQ(parse("2024-05-01T12:30:00", DateTimeStyles::AssumeUniversal), DateTime(2024, 5, 1, 14, 30, 0));
    EXPECT_EQ(parse("2024-05-01T12:30:00", DateTimeStyles::AssumeLocal).Kind(), DateTimeKind::Local);
    EXPECT_EQ(parse("2024-05-01T12:30:00", DateTimeStyles::AssumeLocal | DateTimeStyles::AdjustToUniversal),
              Utc(2024, 5, 1, 10, 30, 0));
    // The invariant culture's month/day/year form, as logs and preferences write it.
    EXPECT_EQ(parse("12/20/2026 13:52:36"), DateTime(2026, 12, 20, 13, 52, 36));
    EXPECT_EQ(parse("5/1/2024 1:05:00 PM"), DateTime(2024, 5, 1, 13, 5, 0));
    EXPECT_EQ(parse("2024/05/01"), DateTime(2024, 5, 1));
    {
        // A time without a date takes today's date, so the clock is fixed to make that day known.
        const FixedClock clock(Utc(2024, 5, 1, 8, 0, 0).Ticks());
        EXPECT_EQ(parse("13:45"), DateTime(2024, 5, 1, 13, 45, 0));
    }

    const auto error = [](std::string_view text) { return ErrorOf([&] { DateTime::Parse(text); }); };
    // The less obvious ones: a fraction point with no digits, an hour without minutes, and
    // month-first order written with hyphens. In the last text the eighth digit rounds the
    // fraction up to a full second, which leaves year 9999.
    for (const char* text : {"2024-02-30", "2024-13-01", "garbage", "2024-05-01T25:00", "2024-05-01T12:30:00.Z", "",
                             "2024-05-01T12", "05-01-2024", "9999-12-31T23:59:59.99999995"}) {
        EXPECT_EQ(error(text),
                  "System.FormatException: String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    }
    EXPECT_EQ(error("2024-05-01T12:30:00+15:00"),
              "System.FormatException: The time zone offset must be within plus or minus 14 hours.");
    // 23:00 at -02:00 is 01:00 UTC on the next day, in year 10000. The text itself is well formed,
    // hence the separate message.
    EXPECT_EQ(ErrorOf([] { DateTime::Parse("9999-12-31T23:00:00-02:00", DateTimeStyles::AdjustToUniversal); }),
              "System.FormatException: The UTC representation of the date '9999-12-31T23:00:00-02:00' falls outside "
              "the year range 1-9999.");
    // Starts at the other end of the range so that the reset to MinValue by a failed TryParse can
    // be seen.
    DateTime result = DateTime::MaxValue();
    EXPECT_FALSE(DateTime::TryParse("nope", result));
    EXPECT_EQ(result, DateTime::MinValue());
    EXPECT_TRUE(DateTime::TryParse("2024-05-01", result));
    // Contradictory styles are the caller's mistake, so they raise an argument exception even
    // though the text is valid.
    EXPECT_EQ(
        ErrorOf([] { DateTime::Parse("2024-05-01", DateTimeStyles::AssumeLocal | DateTimeStyles::AssumeUniversal); }),
        "System.ArgumentException: The DateTimeStyles values AssumeLocal and AssumeUniversal cannot be used "
        "together. (Parameter 'style')");
    EXPECT_THROW(DateTime::Parse("2024-05-01", DateTimeStyles::RoundtripKind | DateTimeStyles::AdjustToUniversal),
                 base::ArgumentException);
}

TEST(DateTime, ParseExactReadsTheFormatsItWrites) {
    // The fraction is exactly .123 s, so formats with three fraction digits lose nothing and the
    // value can come back equal.
    const DateTime value = DateTime(2024, 5, 1, 13, 5, 9).AddTicks(1'230'000);
    // The last format has no separators between its first numbers and writes "9.123135 20240501".
    // Reading works because fff takes exactly three digits, H then takes 13 and m the remaining 5.
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss.fff", "dd/MM/yyyy hh:mm:ss.FFF tt", "MM/dd/yyyy HH:mm:ss.fffffff",
          "ddd, d MMM yyyy H:m:s.fff", "dddd MMMM dd yy HH'h'mm ss FFFFFFF", "s.fff%H%m yyyyMMdd"}) {
        const std::string text = value.ToString(format);
        EXPECT_EQ(DateTime::ParseExact(text, format), value) << format << ": " << text;
    }
    // FFF accepts a missing fraction together with its point.
    EXPECT_EQ(DateTime::ParseExact("2024-05-01 13:05:09", "yyyy-MM-dd HH:mm:ss.FFF"), DateTime(2024, 5, 1, 13, 5, 9));
    // The Z that u expects does not shift the time, which stays 12:30 in whatever zone the test
    // runs.
    EXPECT_EQ(DateTime::ParseExact("2024-05-01 12:30:00Z", "u"), DateTime(2024, 5, 1, 12, 30, 0));
    EXPECT_EQ(DateTime::ParseExact("Wednesday, 01 May 2024 12:30:00", "U", DateTimeStyles::AdjustToUniversal).Kind(),
              DateTimeKind::Utc);
    // NoCurrentDateDefault replaces today's date with 0001-01-01, so no fixed clock is needed
    // here.
    EXPECT_EQ(DateTime::ParseExact("  13:05 ", "HH:mm",
                                   DateTimeStyles::AllowWhiteSpaces | DateTimeStyles::NoCurrentDateDefault),
              DateTime(1, 1, 1, 13, 5, 0));
    EXPECT_EQ(DateTime::ParseExact("2024-05-01T12:30:00.0000000Z", "O", DateTimeStyles::AdjustToUniversal).Kind(),
              DateTimeKind::Utc);
    // 1 May 2024 was a Wednesday. The text fits the format, so the weekday is checked against the
    // date and reported by its own message.
    EXPECT_EQ(ErrorOf([] { DateTime::ParseExact("Thu, 1 May 2024", "ddd, d MMM yyyy"); }),
              "System.FormatException: String 'Thu, 1 May 2024' was not recognized as a valid DateTime because the "
              "day of week was incorrect.");
    // The text ends before the hour, so the fault is reported against the text. An empty or
    // unknown format is reported as a bad specifier instead.
    EXPECT_EQ(ErrorOf([] { DateTime::ParseExact("2024-05-01", "yyyy-MM-dd HH"); }),
              "System.FormatException: String '2024-05-01' was not recognized as a valid DateTime.");
    EXPECT_EQ(ErrorOf([] { DateTime::ParseExact("2024", ""); }),
              "System.FormatException: Format specifier was invalid.");
    EXPECT_EQ(ErrorOf([] { DateTime::ParseExact("2024", "Q"); }),
              "System.FormatException: Format specifier was invalid.");
}

}  // namespace
