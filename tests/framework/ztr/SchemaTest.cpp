// The records the client makes: their columns, how device facts and custom
// dimensions reach them, and what the JSON text of one looks like.

#include "framework/ztr/Schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/device/DeviceSpy.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/EventBuilder.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/SessionMan.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/framework/ztr/ZtrTestbed.h"

namespace Quellix::ZTR::testing {
namespace {

using Ostrel::DeviceSpy;

// Builds a pool map from literal pairs. An entry given as an empty std::any is still set, so the
// code under test receives a key without a value and has to decide itself what to do with it.
RecordMap Attributes(std::initializer_list<std::pair<std::string, std::any>> entries) {
    RecordMap map = InternalPools::GetMap();
    for (const auto& [key, value] : entries) map->Set(key, value);
    return map;
}

// The event is logged in the first scene, before Launch has started a session, and is read back
// only afterwards. It has to come out with the full set of base columns even though none of them
// were known when it was logged.
TEST(SchemaTest, AnEventBeforeTheFirstSessionWaitsForTheBaseColumnsAndNamesNoSession) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) {
        o.settings->capacity = 0;
        o.inFirstScene = [] { ZelkorCloud::Advanced::LogEvent("Early", RecordMap()); };
    }));
    run.Launch();
    const auto events = run.Queued("e");
    const auto starts = run.Queued("s");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(starts.size(), 1u);
    const RecordMap& early = events[0];

    // The whole set of column names is compared, so an extra column fails the test just as a
    // missing one does.
    EXPECT_EQ(Columns(early), ColumnsWith({"custom_dimensions", "name", "nth", "session_uuid"}));
    // The key is there but holds no value, which is why the JSON has an explicit null. Device
    // columns and attributes behave differently: without a value their key is left out altogether.
    EXPECT_FALSE(Column(early, "session_uuid").has_value());
    EXPECT_NE(JsonOf(early).find("\"session_uuid\":null"), std::string::npos) << JsonOf(early);
    EXPECT_EQ(Text(early, "name"), "Early");
    EXPECT_EQ(Integer(early, "nth"), 1);
    EXPECT_EQ(Text(early, "type"), "e");
    // The base columns, filled in at the first focus gain.
    EXPECT_EQ(Text(early, "library_ver"), "2.4.1");
    EXPECT_EQ(Text(early, "user_type"), "known");
    EXPECT_EQ(Text(early, "app_ver"), "3.2.1");
    EXPECT_EQ(Text(early, "platform"), "Android");
    EXPECT_EQ(Text(early, "bundle_id"), "com.quellix.test");
    EXPECT_EQ(Text(early, "brand"), "Pixel");
    EXPECT_EQ(Text(early, "model"), "7");
    EXPECT_EQ(Text(early, "country"), "nz");
    EXPECT_EQ(Text(early, "language"), "en");
    // The offset is in seconds: two hours east is 2 * 3600 = 7200.
    EXPECT_EQ(Integer(early, "device_timezone"), 7200);
    // One device identifier feeds both columns, so the two are equal here.
    EXPECT_EQ(Text(early, "install_uuid"), DeviceSpy::UDID());
    EXPECT_EQ(Text(early, "device_uuid"), DeviceSpy::UDID());
    EXPECT_EQ(Integer(early, "birth_date"), 1704067200);  // the launch: 2024-01-01 UTC
    EXPECT_TRUE(Flag(early, "device_new"));
    EXPECT_EQ(Text(early, "data_conn"), "none");
    EXPECT_TRUE(Flag(early, "has_push"));
    EXPECT_EQ(Text(early, "push_status"), "Enabled (prominent)");
    EXPECT_FALSE(Flag(early, "limit_advertising"));
    // The same instant twice, once as text and once in milliseconds: 1704067200 * 1000.
    EXPECT_EQ(Text(early, "at"), "2024-01-01 00:00:00");
    EXPECT_EQ(Integer(early, "at_millis"), 1704067200000);
    // 32 characters is the length of a UUID in hexadecimal without its hyphens; with them it would
    // be 36.
    EXPECT_EQ(Text(early, "uuid").size(), 32u);

    // The first session's start: no previous session, so only its own three columns.
    const RecordMap& start = starts[0];
    EXPECT_EQ(Columns(start),
              ColumnsWith({"custom_dimensions", "first_session_today", "session_started", "session_uuid"}));
    EXPECT_EQ(Text(start, "session_uuid"), *ZelkorCloud::SessionMan().Current().ID);
    EXPECT_TRUE(Flag(start, "first_session_today"));
    EXPECT_EQ(Integer(start, "session_started"), 1704067200);
}

// Whether a "custom" member appears depends on the map as it was passed in, before valueless
// entries are dropped. A null or empty map gives no member, while a map holding only valueless
// entries is not empty and gives "{}".
TEST(SchemaTest, AttributesWithoutAValueAreLeftOutAndNoneMeansNoCustomObject) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    const CallerMap empty;
    const CallerMap mixed{{"a", std::any(int64_t{1})}, {"gone", std::any()}, {"b", std::any(std::string("x"))}};
    const CallerMap onlyNone{{"gone", std::any()}};
    struct Case {
        const char* name;
        // Logging is deferred to the loop, so that the newest queued event is the one of the case
        // being checked. The lambdas capture the caller maps by reference, which therefore have to
        // be declared before the table.
        std::function<void()> log;
        const char* custom;  // nullptr: no "custom" member
    };
    const Case cases[] = {
        {"no map", [] { ZelkorCloud::Advanced::LogEvent("A", RecordMap()); }, nullptr},
        {"empty caller map", [&] { ZelkorCloud::Advanced::LogEvent("A", empty); }, nullptr},
        {"empty pool map", [] { ZelkorCloud::Advanced::LogEvent("A", InternalPools::GetMap()); }, nullptr},
        {"only none values", [&] { ZelkorCloud::Advanced::LogEvent("A", onlyNone); }, "{}"},
        {"some none", [&] { ZelkorCloud::Advanced::LogEvent("A", mixed); }, R"({"a":1,"b":"x"})"},
        {"pool map",
         [] {
             ZelkorCloud::Advanced::LogEvent("A", Attributes({{"n", 2.5}, {"x", std::any()}}));
         },
         R"({"n":2.5})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.log();
        // The handle is copied, so the record stays reachable without the list that Queued
        // returned.
        const RecordMap last = run.Queued("e").back();
        const std::any& custom = Column(last, "custom");
        if (c.custom == nullptr) {
            EXPECT_FALSE(last->ContainsKey("custom"));
            continue;
        }
        // The pointer is dereferenced below, so a missing map has to end the test here rather than
        // crash it.
        ASSERT_NE(AsRecordMap(custom), nullptr);
        // Members in name order, whatever the map's own order.
        std::string text = "{";
        for (const std::string& key : Columns(*AsRecordMap(custom))) {
            // A length above 1 means that a member already follows the opening brace, so a comma
            // is due. For the mixed map the text grows from { to {"a":1 and then {"a":1,"b":"x",
            // and the closing brace is added in the comparison.
            text +=
                (text.size() > 1 ? "," : "") + ("\"" + key + "\":") + ClientJson::Write((**AsRecordMap(custom))[key]);
        }
        EXPECT_EQ(text + "}", c.custom);
    }
    EXPECT_EQ(mixed.Count(), 3u);  // the caller's dictionary is only read
}

// Dimensions belong to the client and not to the event that sets them: they are merged into the
// shared set, and each record made from then on takes a copy.
TEST(SchemaTest, DimensionsAnEventSetsReachEveryLaterRecordSessionRecordsIncluded) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    ZelkorCloud::Advanced::LogEvent("Before", RecordMap());
    EventBuilder skinned("Skin_Set");
    skinned.Dimensions = EventMap(Attributes({{"skin", std::string("doggy")}}));
    ZelkorCloud::ReceiveLogEvent(skinned);
    // Set after the skin event is logged, so that event's record has the skin but no level.
    ZelkorCloud::Dimensions().Set("level", int64_t{3});
    run.Away(61);  // a new session: a close and a start record
    ZelkorCloud::Advanced::LogEvent("After", RecordMap());

    const auto dimensionsOf = [](const RecordMap& record) {
        return JsonOf(*AsRecordMap(Column(record, "custom_dimensions")));
    };
    const auto records = run.Queued();
    // The indexes below rely on this order: the launch's start, two events, the close and start
    // made by the return, and the last event.
    ASSERT_EQ(records.size(), 6u);  // s, e, e, c, s, e
    EXPECT_EQ(dimensionsOf(records[0]), "{}");
    EXPECT_EQ(dimensionsOf(records[1]), "{}");
    EXPECT_EQ(dimensionsOf(records[2]), R"({"skin":"doggy"})");
    // Index 3 is the close record of the first session. It is made after both dimensions were set,
    // so it carries them just like the records of the new session. The two are read by name
    // because the order of members in the JSON text is not part of the check.
    for (size_t i = 3; i < records.size(); ++i) {
        SCOPED_TRACE(Text(records[i], "type"));
        const RecordMap& dimensions = *AsRecordMap(Column(records[i], "custom_dimensions"));
        EXPECT_EQ(Text(dimensions, "skin"), "doggy");
        EXPECT_EQ(Integer(dimensions, "level"), 3);
    }
    // Every record has a copy of its own: later changes leave it as it was.
    ZelkorCloud::Dimensions().Set("skin", std::string("kitty"));
    // The text is written afresh from the same record, so a record that shared the live dimensions
    // would now show "kitty".
    EXPECT_EQ(dimensionsOf(records[2]), R"({"skin":"doggy"})");
}

// All cases share one run, so earlier changes stay in force, and each case looks only at the
// columns it names.
TEST(SchemaTest, ChangedDeviceFactsChangeTheColumnsOfLaterRecords) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    struct Case {
        const char* property;
        std::any value;
        std::vector<std::pair<const char*, std::any>> columns;  // none: absent
    };
    // Facts can change form on the way to a column: -330 minutes become -330 * 60 = -19800
    // seconds, and "DE" becomes "de". An empty text removes the column instead of leaving it
    // blank, and a property without a column of its own adds nothing.
    const Case cases[] = {
        {"TimezoneOffset", base::TimeSpan::FromMinutes(-330), {{"device_timezone", int64_t{-19800}}}},
        {"Carrier", std::string("Kiwi Mobile"), {{"carrier", std::string("Kiwi Mobile")}}},
        {"Carrier", std::string(), {{"carrier", std::any()}}},
        {"Brand", std::string("Fairphone"), {{"brand", std::string("Fairphone")}}},
        {"Model", std::string(), {{"model", std::any()}}},
        {"Browser", std::string("Firefox"), {{"browser", std::string("Firefox")}}},
        {"LanguageISOString", std::string("DE"), {{"language", std::string("de")}}},
        {"UDID", std::string("u2"), {{"install_uuid", std::string("u2")}, {"device_uuid", std::string("u2")}}},
        // These replace a column only where it is set; without an Android bridge they are not.
        {"IDFV", std::string("v"), {{"android_id", std::any()}}},
        {"IDFA", std::string("a"), {{"advertising_id", std::any()}, {"google_advertising_id", std::any()}}},
        {"Unknown", std::string("x"), {{"Unknown", std::any()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // Raises the change notification directly, with the property's name and its new value, as
        // a change on the device would. The probe has to be logged afterwards, since the columns
        // are checked on a record made after the change.
        DeviceSpy::LittleBirdie::OnCheepCheep().Invoke(c.property, c.value);
        ZelkorCloud::Advanced::LogEvent("Probe", RecordMap());
        const RecordMap record = run.Queued("e").back();
        for (const auto& [column, expected] : c.columns) {
            SCOPED_TRACE(column);
            if (!expected.has_value()) {
                // Absence of the key is checked, not a null value: a record with the key and no
                // value would fail here.
                EXPECT_FALSE(record->ContainsKey(column));
            } else if (const auto* text = std::any_cast<std::string>(&expected)) {
                EXPECT_EQ(Text(record, column), *text);
            } else {
                // any_cast needs the exact stored type, which is why the table spells out int64_t;
                // a plain int literal would throw here.
                EXPECT_EQ(Integer(record, column), std::any_cast<int64_t>(expected));
            }
        }
    }
}

// A late country is written back into records already waiting in the queue, but only where the
// column exists. The first event goes from "nz" to "fr"; the second was made while the country was
// unknown and must not gain the column.
TEST(SchemaTest, ALateCountryReplacesItInQueuedRecordsThatCarryIt) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    ZelkorCloud::Advanced::LogEvent("WithCountry", RecordMap());
    DeviceSpy::LittleBirdie::OnCheepCheep().Invoke("CountryISOString", std::any());  // unknown for a while
    ZelkorCloud::Advanced::LogEvent("WithoutCountry", RecordMap());
    DeviceSpy::LittleBirdie::SetCountryISOString(std::string("FR"));
    ZelkorCloud::Advanced::LogEvent("Later", RecordMap());

    // Read after the change, so these are the queued records as they stand once the new country
    // has reached them.
    const auto events = run.Queued("e");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Text(events[0], "country"), "fr");
    EXPECT_FALSE(events[1]->ContainsKey("country"));
    EXPECT_EQ(Text(events[2], "country"), "fr");
    // The start record was queued at launch, before any of the events, and is updated as well.
    EXPECT_EQ(Text(run.Queued("s")[0], "country"), "fr");
}

// The clock is not moved between the calls, so the time alone cannot tell the records apart.
TEST(SchemaTest, RecordsOfOneMillisecondDifferInUuid) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    for (int i = 0; i < 3; ++i) ZelkorCloud::Advanced::LogEvent("Same", RecordMap());
    const auto events = run.Queued("e");
    ASSERT_EQ(events.size(), 3u);
    std::set<std::string> uuids;
    for (const RecordMap& record : events) {
        EXPECT_EQ(Integer(record, "at_millis"), Integer(events[0], "at_millis"));
        // The set drops duplicates, so its size falls below 3 as soon as two records share a uuid.
        uuids.insert(Text(record, "uuid"));
    }
    EXPECT_EQ(uuids.size(), 3u);
    EXPECT_EQ(Integer(events[2], "nth"), 3);
}

// Ticks are 100 ns: 10,000,000 to the second and 10,000 to the millisecond. Halves move away from
// zero on both sides of the epoch, so 1.5 s gives 2 and -1.5 s gives -2, where adding a half and
// rounding down would give -1.
TEST(SchemaTest, UnixTimesRoundHalfAwayFromZero) {
    const int64_t epoch = base::DateTime::UnixEpochTicks;
    struct Case {
        int64_t ticks;
        int64_t seconds;
        int64_t millis;
    };
    // Seconds and milliseconds are each rounded from the ticks. At 14,999,999 the milliseconds
    // round up to 1500, and taking the seconds from that would give 2 instead of 1. Tick 0 maps to
    // 0 and not to the large negative number of seconds that lies between it and the epoch.
    const Case cases[] = {
        {0, 0, 0},  // the unset time
        {epoch + 14'999'999, 1, 1500},
        {epoch + 15'000'000, 2, 1500},
        {epoch + 5'000, 0, 1},
        {epoch + 4'999, 0, 0},
        {epoch - 15'000'000, -2, -1500},
        {epoch - 5'000, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(Schema::UnixSeconds(c.ticks), c.seconds);
        EXPECT_EQ(Schema::UnixMillis(c.ticks), c.millis);
    }
    // A leap day and a one-digit second, to check the calendar and the zero padding.
    EXPECT_EQ(Schema::FormatTime(Utc(2024, 2, 29, 23, 59, 7)), "2024-02-29 23:59:07");
}

}  // namespace
}  // namespace Quellix::ZTR::testing
