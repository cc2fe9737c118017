/*
 * Checks conversions of date values to and from Unix time, ISO 8601 text, and a compact
 * hexadecimal text that is also used for player preferences. The recurring concern is the kind of
 * a value, UTC or local, which has to survive each round trip. Local values are converted to UTC
 * before comparison, so the results do not depend on the machine's time zone. Failed reads are
 * checked to leave tick zero behind.
 */
#include "core/time/DateTimes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "base/Exceptions.h"
#include "engine/application/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using base::DateTime;
using base::DateTimeKind;

TEST(DateTimes, Epochs) {
    EXPECT_EQ(DateTimes::Epoch().Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTimes::Epoch().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTimes::SpreadsheetEpoch(), DateTime(1899, 12, 30, 0, 0, 0, DateTimeKind::Utc));
    // Today is the start of the current UTC day, not of the local one.
    const DateTime today = DateTimes::Today();
    EXPECT_EQ(today.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(today.TimeOfDay().Ticks(), 0);
}

TEST(DateTimes, UnixTime) {
    // Tick zero stands for an unset date and gives 0, not the large negative number of seconds
    // from 1970 back to year 1. A local kind makes no difference.
    EXPECT_EQ(DateTimes::ToUnixSeconds(DateTime()), 0.0);
    EXPECT_EQ(DateTimes::ToUnixSeconds(DateTime(0, DateTimeKind::Local)), 0.0);
    EXPECT_EQ(DateTimes::ToUnixSeconds(DateTimes::Epoch()), 0.0);
    EXPECT_EQ(DateTimes::ToUnixSeconds(DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc)), 86400.0);
    EXPECT_EQ(DateTimes::ToUnixMillis(DateTime(1970, 1, 1, 0, 0, 1, 500, DateTimeKind::Utc)), 1500.0);
    // Local values count as local time: the same instant as their UTC form.
    const DateTime utc(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTimes::ToUnixSeconds(utc.ToLocalTime()), DateTimes::ToUnixSeconds(utc));
    // Seconds are rounded to whole milliseconds, each 10,000 ticks: 1.4 ms becomes 1 ms and 1.5 ms
    // becomes 2 ms.
    EXPECT_EQ(DateTimes::FromUnixSeconds(0.0014), DateTimes::Epoch().AddTicks(10'000));
    EXPECT_EQ(DateTimes::FromUnixSeconds(0.0015), DateTimes::Epoch().AddTicks(20'000));
    EXPECT_EQ(DateTimes::FromUnixSeconds(86400).Kind(), DateTimeKind::Utc);
    EXPECT_THROW(DateTimes::FromUnixSeconds(1e300), base::ArgumentOutOfRangeException);
    // NaN compares false with everything, so a plain range comparison may not catch it; it has to
    // be refused as well.
    EXPECT_THROW(DateTimes::FromUnixSeconds(std::nan("")), base::ArgumentException);
    const double before = DateTimes::NowUnixMillis(false);
    const double local = DateTimes::NowUnixMillis(true);
    // Both calls must give the same instant. One minute leaves ample time between them, yet is
    // smaller than the error a forgotten time zone offset would cause.
    EXPECT_LT(std::fabs(local - before), 60'000.0);
}

TEST(DateTimes, Iso8601) {
    const DateTime utc(2024, 5, 1, 12, 30, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTimes::ToISO8601(utc), "2024-05-01T12:30:00.0000000Z");
    // Without a kind the text carries no suffix, whereas UTC ends in Z. Both have seven fraction
    // digits, one for each decimal place down to a tick.
    EXPECT_EQ(DateTimes::ToISO8601(DateTime(2024, 5, 1, 12, 30, 0)), "2024-05-01T12:30:00.0000000");
    const DateTime back = DateTimes::FromISO8601("2024-05-01T12:30:00.0000000Z");
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(DateTimes::FromISO8601(DateTimes::ToISO8601(local)).ToUniversalTime(), utc);
    // A date without a time is refused, even though it is valid ISO 8601.
    EXPECT_THROW(DateTimes::FromISO8601("2024-05-01"), base::FormatException);
    EXPECT_THROW(DateTimes::FromISO8601("May 1st"), base::FormatException);
}

TEST(DateTimes, StoredForm) {
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), 638'396'640'000'000'000);
    // The kind sits in the top bits above the ticks. The ticks alone are 08DC0A5C9900C000, and the
    // UTC mark adds 4 to the first digit.
    EXPECT_EQ(DateTimes::ToStoredText(utc), "48DC0A5C9900C000");
    EXPECT_EQ(DateTimes::ToStoredText(DateTime()), "0000000000000000");
    struct Case {
        const char* text;
        bool ok;
        int64_t ticks;
    };
    // Reading ignores surrounding spaces and letter case. A text can be proper hexadecimal and
    // still fail when its ticks lie beyond the last date.
    const Case cases[] = {
        {"48DC0A5C9900C000", true, 638'396'640'000'000'000},
        {" 48dc0a5c9900c000 ", true, 638'396'640'000'000'000},
        {"xyz", false, 0},
        {"", false, 0},
        {"3FFFFFFFFFFFFFFF", false, 0},  // ticks past the end of the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A starting value of 5 shows that a failed read overwrites the output with zero instead
        // of leaving it alone.
        DateTime read(5);
        EXPECT_EQ(DateTimes::TryParseStoredText(c.text, read), c.ok);
        EXPECT_EQ(read.Ticks(), c.ticks);
    }
    DateTime back;
    ASSERT_TRUE(DateTimes::TryParseStoredText(DateTimes::ToStoredText(utc), back));
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    // A local value is kept as its UTC instant and comes back as local time.
    ASSERT_TRUE(DateTimes::TryParseStoredText(DateTimes::ToStoredText(utc.ToLocalTime()), back));
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.ToUniversalTime(), utc);
}

TEST(DateTimes, PlayerPref) {
    // Not used by name afterwards; it is here for its lifetime, which spans the preference calls
    // below.
    engine::testing::HeadlessEngine h;
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    DateTimes::SetPlayerPref(utc, "DeviceSpy.GeoIP.FetchedAt");
    EXPECT_EQ(engine::PlayerPrefs::GetString("DeviceSpy.GeoIP.FetchedAt"), "48DC0A5C9900C000");
    // Kept in memory only: the caller saves.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(engine::Application::persistentDataPath()) /
                                         engine::PreferenceStore::kFileName));
    EXPECT_EQ(DateTimes::GetPlayerPref("DeviceSpy.GeoIP.FetchedAt"), utc);
    EXPECT_EQ(DateTimes::GetPlayerPref("DeviceSpy.GeoIP.FetchedAt").Kind(), DateTimeKind::Utc);

    DateTimes::SetPlayerPref(utc.ToLocalTime(), "local");
    EXPECT_EQ(DateTimes::GetPlayerPref("local").Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTimes::GetPlayerPref("local").ToUniversalTime(), utc);

    engine::PlayerPrefs::SetString("unreadable", "xyz");
    engine::PlayerPrefs::SetString("empty", "");
    engine::PlayerPrefs::SetString("spaced", " 48dc0a5c9900c000 ");
    // An entry stored as an integer is not converted to text first, so it fails and is not read as
    // five ticks.
    engine::PlayerPrefs::SetInt("integer", 5);
    struct Case {
        const char* key;
        bool ok;
        int64_t ticks;
    };
    const Case cases[] = {
        {"DeviceSpy.GeoIP.FetchedAt", true, utc.Ticks()},
        {"spaced", true, utc.Ticks()},
        {"unreadable", false, 0},
        {"empty", false, 0},
        {"integer", false, 0},  // not a text
        {"missing", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        DateTime read(5);
        EXPECT_EQ(DateTimes::TryGetPlayerPref(c.key, read), c.ok);
        EXPECT_EQ(read.Ticks(), c.ticks);
        // This form has no success flag, so a failed read looks the same as a stored tick zero.
        // Callers that must tell them apart need TryGetPlayerPref.
        EXPECT_EQ(DateTimes::GetPlayerPref(c.key).Ticks(), c.ticks);
    }
}

}  // namespace
}  // namespace Quellix::Ostrel
